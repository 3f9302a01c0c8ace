/*
 * Keeps a folder of emscripten's file system in step with IndexedDB through JavaScript embedded in
 * the C++ code. Mount sets up a shared state object on Module, and the later calls and the page's
 * hide events work on it. The first sync reads IndexedDB into the folder, and later ones write the
 * folder back. Mount has to come first: until its load ends, the persist calls return without
 * copying.
 */
#include "engine/platform/web/browser_storage.h"

#include <emscripten/emscripten.h>

namespace engine::browser_storage {
namespace {

// The page's side: one copy at a time; a copy asked for meanwhile runs when the current one ends.
EM_JS(void, MountOnPage, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var storage = Module.stonesprintStorage = {loaded: false, busy: false, again: false, last: 0, waiters: []};
    storage.copy = function() {
        if (storage.busy) {
            storage.again = true;
            return;
        }
        storage.busy = true;
        storage.last = Date.now();
        FS.syncfs(false, function(error) {
            storage.busy = false;
            if (error)
                console.warn("Stone Sprint: the saved data could not be kept in this browser (" + error + ")");
            if (storage.again) {
                // Cleared before the rerun, so three requests made during one copy lead to a
                // single further copy.
                storage.again = false;
                storage.copy();
                return;
            }
            // Reached only when no further copy was asked for, so each waiter's flush came before
            // the copy that just ended had started.
            var waiters = storage.waiters;
            storage.waiters = [];
            waiters.forEach(function(resolve) { resolve(); });
        });
    };
    // For the page's script: a promise kept once everything written so far is in IndexedDB.
    storage.flush = function() {
        return new Promise(function(resolve) {
            storage.waiters.push(resolve);
            storage.copy();
        });
    };
    try {
        // mkdir throws when the folder exists already, which is no reason to give up the mount.
        FS.mkdir(folder);
    } catch (alreadyThere) {
    }
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(error) {
        if (error)
            console.warn("Stone Sprint: the saved data could not be read in this browser (" + error + ")");
        // Set after a failed read too, or a game waiting on IsLoaded would never start.
        storage.loaded = true;
    });
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden")
            storage.copy();
    });
    window.addEventListener("pagehide", function() { storage.copy(); });
});

EM_JS(int, IsLoadedOnPage, (), { return Module.stonesprintStorage && Module.stonesprintStorage.loaded ? 1 : 0; });

// A sync towards IndexedDB also deletes entries the folder lacks, so nothing is copied here before
// the load ends. The second counts from the start of the last copy: 999 ms after it PersistSoon
// does nothing, at 1000 ms it copies.
EM_JS(void, PersistOnPage, (int isNow), {
    var storage = Module.stonesprintStorage;
    if (!storage || !storage.loaded)
        return;
    if (isNow || Date.now() - storage.last >= 1000)
        storage.copy();
});

}  // namespace

void Mount(const std::string& folder) {
    MountOnPage(folder.c_str());
}

bool IsLoaded() {
    return IsLoadedOnPage() != 0;
}

void PersistSoon() {
    PersistOnPage(0);
}

void PersistNow() {
    PersistOnPage(1);
}

}  // namespace engine::browser_storage
