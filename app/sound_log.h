#pragma once
// --sound-log: what a listening test needs to find each sound of a scripted windowed race in the mixed
// output (SDL's disk driver writes it to a file). Every moment the race's sound answers is written as one
// JSON line, with the frame it happened in, the game time and the mixer's clock:
//
//   {"frame":312,"time":5.1833,"mixed":228864,"moment":"stone","who":"player",
//    "frame_start":227840,"frame_end":229376}
//
// The clock counts the frames (44.1 kHz, stereo) the mixer has handed out; `mixed` is its reading as the
// moment was raised, `frame_start` and `frame_end` as its frame began and ended. A sound started in that
// frame begins in the output between frame_start and one buffer after frame_end: the frame is the
// moment's time to the game, the clock in it only as good as the thread's share of a busy machine. "run"
// is the frame the player starts running (the run loop follows the racers once per frame; its `mixed` is
// the frame's start). The moments: start (the TAP TO PLAY press), run, warning, look and turned_back (the
// music ducks and comes back), strike, stone, tap (with `taps` and `needed`), freed, push, crate_hit (with
// its `impulse`), punch, finish, win, lose; `who` is "player", "ai", "crate", "watcher" or "race".
//
// The listeners are added to the racers', the crates', the watcher's and the race's signals only in a
// process that asks for the log, and find the log on the runtime: other runs do not pay for them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {
class Runtime;
}

namespace app {

class SoundLog : public engine::System {
public:
    // The mixer's clock: frames handed out so far.
    using MixerClock = std::function<uint64_t()>;

    // Adds the listeners to every racer, crate, watcher and race manager made from now on (once per
    // process; before the scene loads, so that its own player and race manager are heard too).
    static void ListenForMoments();
    // Writes to `file` (through FILE.partial, renamed by Finish) and adds itself to `runtime`; null with
    // `problem` when the file cannot be created.
    static SoundLog* Open(engine::Runtime& runtime, const std::filesystem::path& file, MixerClock clock,
                          std::string& problem);

    // Around each frame of the run: `frame` counts from 1.
    void BeforeFrame(int64_t frame);
    void AfterFrame(engine::Runtime& runtime);
    // Completes the file; false with `problem` when it could not be written.
    bool Finish(std::string& problem);

    // One moment, as a listener hears it; `extra` is more of the JSON object (",\"taps\":3"), or empty.
    void Write(const char* moment, const char* who, const std::string& extra = std::string());

    SoundLog(std::filesystem::path file, MixerClock clock);

private:
    std::filesystem::path file;
    std::filesystem::path partial;
    std::ofstream out;
    MixerClock clock;
    int64_t frame = 0;
    uint64_t frameStart = 0;
    // The frame's moments, written once its end is known.
    std::vector<std::string> pending;
    bool wasPlayerRunning = false;
};

}  // namespace app
