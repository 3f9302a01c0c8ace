#pragma once
// The game's data folder in the browser: a folder of emscripten's file system kept in the page's IndexedDB
// (IDBFS). The game writes its files there as on the desktop (a temporary file, then a rename), and the
// folder is copied to IndexedDB in one transaction between frames, so a reload finds either the last
// whole file or the one before it, never a torn one. Only the browser build has this file.
//
//   browser_storage::Mount("/data");        // once, before the game starts
//   while (!browser_storage::IsLoaded()) ...  // the saved files arrive asynchronously
//   browser_storage::PersistSoon();           // after frames; copies at most once a second

#include <string>

namespace engine::browser_storage {

// Mounts IndexedDB's copy at `folder` and starts loading what it holds.
void Mount(const std::string& folder);
// Whether the saved files are in the folder (or there were none, or IndexedDB could not be opened: the game
// then plays on without keeping anything, and one error line says so).
bool IsLoaded();
// Copies the folder to IndexedDB when a second has passed since the last copy and none is under way.
void PersistSoon();
// Copies it now (the page is being hidden or closed).
void PersistNow();

}  // namespace engine::browser_storage
