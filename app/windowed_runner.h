#pragma once
// Runs the game in a window until it is closed (Escape, the window's close button), or for a number of
// frames; with a screenshot path, renders that many frames at a fixed 1/60 s each (optionally driven by a
// script of timed input, see windowed_script.h), writes the last one as a PNG and exits. Without a display
// it says so in one line and hands back to the caller, which runs a headless race instead.

#include <filesystem>
#include <functional>
#include <optional>

#include "app/headless_runner.h"
#include "app/windowed_options.h"

namespace app {

// The exit code of the windowed run, or nullopt when there is no display (after saying so in one line).
// `game` gives the seed, the scene and the folders, and what to record or replay; `dataDirectoryFlag` is
// --data-dir as given. A recorded or replayed run reports each decided race to `onRace`, and does not
// pause when the window loses focus (a pause would change the race without any input to show for it).
std::optional<int> RunWindowed(const WindowedRun& run, const HeadlessRun& game,
                               const std::optional<std::filesystem::path>& dataDirectoryFlag,
                               const std::function<void(const RaceResult&)>& onRace = {});

}  // namespace app
