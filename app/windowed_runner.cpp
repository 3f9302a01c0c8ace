/*
 * Plays the game in a window, live, from a script of timed input, or from a replay, and returns an
 * exit code or nullopt when the caller should run headless instead. RunWindowed() turns the
 * options into settings, starts the game and loops over frames: scripted events are queued first,
 * the game runs, then the helpers that follow races, levels and sound look at the result.
 * ScriptPlayer feeds SDL's event queue, while RaceTape holds whatever a recording or replay needs.
 * The helpers use the game's runtime, so they are declared after the game and destroyed before it.
 */
#include "app/windowed_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/level_reload.h"
#include "app/level_stay.h"
#include "app/race_recorder.h"
#include "app/race_recording.h"
#include "app/race_watch.h"
#include "app/replay_feed.h"
#include "app/replay_file.h"
#include "app/sound_log.h"
#include "app/windowed_game.h"
#include "app/windowed_script.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/gl/png_file.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/sdl/frame_pacer.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_data_directory.h"
#include "game/flow/level_manager.h"

namespace app {
namespace {

// Seconds per frame in a scripted run, however long the frame really took: 600 frames are always
// ten seconds of game time. A live run uses it for its first frame only.
constexpr float kScriptedDelta = 1.0f / 60.0f;
// A frame that took longer (a stall, a breakpoint) counts as this long, so the game does not leap.
constexpr double kLongestDelta = 0.1;

// A variable that is set but empty counts as unset.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The switch has no default, so a compiler that checks enum switches can point out a ScriptKey
// that was added without a scancode here.
SDL_Scancode ScancodeOf(ScriptKey key) {
    switch (key) {
        case ScriptKey::Space:
            return SDL_SCANCODE_SPACE;
        case ScriptKey::Up:
            return SDL_SCANCODE_UP;
        case ScriptKey::Escape:
            return SDL_SCANCODE_ESCAPE;
        case ScriptKey::F1:
            return SDL_SCANCODE_F1;
        case ScriptKey::F5:
            return SDL_SCANCODE_F5;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Hands a scripted action to the window as the events a hand on the mouse or keyboard would make, so it
// takes the same road as real input.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptAction> actions, uint32_t windowId)
        : actions(std::move(actions)), windowId(windowId) {}

    // Queues every action due by this frame, in list order. `next` only moves forward, so an
    // action goes out once; with actions at frames 1, 10 and 10, the first goes at frame 1 and the
    // other two together at frame 10. The list must be sorted by frame: with 5 before 3, the
    // second would wait until frame 5.
    void Deliver(int64_t frame) {
        for (; next < actions.size() && actions[next].frame <= frame; ++next)
            Push(actions[next]);
    }

private:
    void PushButton(bool isDown, glm::vec2 position) {
        SDL_Event event{};
        event.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId;
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = isDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(position.x);
        event.button.y = static_cast<Sint32>(position.y);
        SDL_PushEvent(&event);
        // Remembered so that an Up without a position, and the next motion's relative step, start
        // from here.
        pointer = position;
    }
    void PushMotion(glm::vec2 position) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.which = 0;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = static_cast<Sint32>(position.x);
        event.motion.y = static_cast<Sint32>(position.y);
        // The step is taken from the old pointer, so `pointer` may change only after this: from x
        // 100 to x 130 gives 30.
        event.motion.xrel = static_cast<Sint32>(position.x - pointer.x);
        event.motion.yrel = static_cast<Sint32>(position.y - pointer.y);
        SDL_PushEvent(&event);
        pointer = position;
    }
    void PushKey(ScriptKey key, bool isDown) {
        SDL_Event event{};
        event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId;
        event.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = ScancodeOf(key);
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        SDL_PushEvent(&event);
    }
    // Presses are preceded by a motion to the same place, so the pointer is already there when the
    // button goes down. A Tap queues its press and release together, and both reach the game's
    // next frame.
    void Push(const ScriptAction& action) {
        switch (action.kind) {
            case ScriptActionKind::Down:
                PushMotion(action.position);
                PushButton(true, action.position);
                break;
            case ScriptActionKind::Drag:
                PushMotion(action.position);
                break;
            case ScriptActionKind::Up:
                if (action.hasPosition)
                    PushMotion(action.position);
                // Without a position of its own the release happens where the pointer was left:
                // Down at (100, 200), Drag to (100, 150), Up releases at (100, 150).
                PushButton(false, pointer);
                break;
            case ScriptActionKind::Tap:
                PushMotion(action.position);
                PushButton(true, action.position);
                PushButton(false, action.position);
                break;
            case ScriptActionKind::KeyDown:
            case ScriptActionKind::KeyUp:
                PushKey(action.key, action.kind == ScriptActionKind::KeyDown);
                break;
        }
    }

    std::vector<ScriptAction> actions;
    uint32_t windowId = 0;
    size_t next = 0;
    glm::vec2 pointer{0.0f};
};

// The keys the window reports, to the recording: SDL calls this for every event as it is queued.
int NoteKeyEvent(void* recording, SDL_Event* event) {
    // Auto-repeat of a held key is skipped, so holding it notes one press and, later, one release.
    if ((event->type == SDL_KEYDOWN && event->key.repeat == 0) || event->type == SDL_KEYUP) {
        std::string name = SDL_GetScancodeName(event->key.keysym.scancode);
        // Names are noted in lower case, "Space" as "space". The lambda takes unsigned char
        // because std::tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // SDL gives an empty name for scancodes it has no name for; the number keeps such keys
        // apart.
        if (name.empty())
            name = "scancode " + std::to_string(static_cast<int>(event->key.keysym.scancode));
        static_cast<RaceRecording*>(recording)->NoteKey(std::move(name), event->type == SDL_KEYDOWN);
    }
    // SDL ignores what an event watch returns, so this cannot hold an event back.
    return 1;
}

// Record and replay in a window: the recording of the run's input, or the input fed from a replay, and
// the race reports of either.
class RaceTape {
public:
    // Gives an empty tape when the run neither records nor replays; its AfterFrame() and Finish()
    // then do nothing. If both are asked for, the replay wins and nothing is recorded. Only a
    // recording that cannot start gives nullopt. Call it after WindowedGame::Start, whose runtime
    // and settings it reads.
    static std::optional<RaceTape> Open(WindowedGame& windowed, const HeadlessRun& game,
                                        const std::filesystem::path& dataDirectory,
                                        const std::function<void(const RaceResult&)>& onRace) {
        RaceTape tape;
        engine::Runtime& runtime = windowed.GetRuntime();
        if (!game.recordFile && game.replay == nullptr)
            return tape;
        tape.onRace = onRace;
        // The race reports read the analytics events; the file goes on being written as before.
        tape.analytics = &runtime.GetSystem<engine::PlatformServices>()->UseAnalytics<RaceRecorder>(
            std::make_unique<engine::FileAnalyticsSdk>(dataDirectory));
        tape.watch =
            std::make_unique<RaceWatch>(runtime, game.bot, std::string(kWindowPlayer), kLongestRaceTimeLimit);
        // This watch suits a recording and the replay of a windowed run. A replay recorded
        // headless gets a new one with the time limit from its own header.
        if (game.replay != nullptr) {
            if (!game.replay->header.isWindowed)
                tape.watch = std::make_unique<RaceWatch>(runtime, game.bot, std::string(),
                                                         game.replay->header.raceTimeLimit);
            tape.feed = std::make_unique<ReplayFeed>(runtime, *game.replay);
            return tape;
        }
        // Copied because `game` is const and the header must carry the same time limit that the
        // watch above uses.
        HeadlessRun recorded = game;
        recorded.raceTimeLimit = kLongestRaceTimeLimit;
        // Start() has already stored a requested startLevel under this key, so the header gets
        // that level and not the older saved one.
        const int32_t level = runtime.Settings().GetInt(game::LevelManager::PrefsLevelKey, 0);
        std::string problem;
        if (auto header = RecordingHeader(recorded, level, true, std::string(kWindowPlayer), problem))
            tape.recording = RaceRecording::Start(*game.recordFile, *header, runtime, problem);
        // Catches both failures, a header that could not be made and a file that could not be
        // started; `problem` tells which.
        if (!tape.recording) {
            engine::Log::Error("stonesprint: --record " + game.recordFile->string() + ": " + problem);
            return std::nullopt;
        }
        // SDL keeps this raw pointer. The recording is on the heap, so it stays put when the tape
        // is moved out to the caller.
        SDL_AddEventWatch(NoteKeyEvent, tape.recording.get());
        return tape;
    }

    RaceTape() = default;
    RaceTape(RaceTape&&) = default;
    // A moved-from tape has a null recording, so only the final owner removes the watch. This
    // covers the runs that return before Finish().
    ~RaceTape() {
        if (recording)
            SDL_DelEventWatch(NoteKeyEvent, recording.get());
    }

    bool IsReplaying() const { return feed != nullptr; }
    // A write of the recording failed: the run ends there, and Finish() says why.
    bool IsRecordingBroken() const { return recording && recording->HasFailed(); }
    // Null unless IsReplaying(), so ask that first.
    const ReplayFeed* Feed() const { return feed.get(); }

    // Call once after each frame. Decided races are numbered from 1 here, and the count goes up
    // even when there is no callback to tell.
    void AfterFrame() {
        if (!watch)
            return;
        if (std::optional<RaceResult> result = watch->AfterFrame(*analytics)) {
            result->number = ++races;
            if (onRace)
                onRace(*result);
        }
    }

    // False after one error line when the recording cannot be completed.
    bool Finish(const HeadlessRun& game) {
        if (!recording)
            return true;
        // The watch goes before the recording is completed and freed, so that no later key event
        // reaches a dead pointer.
        SDL_DelEventWatch(NoteKeyEvent, recording.get());
        std::string problem;
        const bool isWritten = recording->Finish(problem);
        // With the recording gone, a second Finish() returns true and the destructor has no watch
        // left to remove.
        recording.reset();
        if (!isWritten)
            engine::Log::Error("stonesprint: --record " + game.recordFile->string() + ": " + problem);
        return isWritten;
    }

private:
    std::function<void(const RaceResult&)> onRace;
    // Owned by the runtime's platform services, so the tape must not outlive the game.
    RaceRecorder* analytics = nullptr;
    std::unique_ptr<RaceWatch> watch;
    std::unique_ptr<RaceRecording> recording;
    std::unique_ptr<ReplayFeed> feed;
    int32_t races = 0;
};

}  // namespace

// Returns nullopt when there is no display to play on, 1 after a failure, and 0 when the run and
// its files were completed.
std::optional<int> RunWindowed(const WindowedRun& run, const HeadlessRun& game,
                               const std::optional<std::filesystem::path>& dataDirectoryFlag,
                               const std::function<void(const RaceResult&)>& onRace) {
    // The two are separate: scripted runs use fixed frame times and no vsync, taped runs neither
    // pause on lost focus nor reload levels. A live recording is taped but still uses measured
    // time.
    const bool isScripted = run.screenshot.has_value() || run.script.has_value();
    const bool isTaped = game.recordFile.has_value() || game.replay != nullptr;
    // Screenshots may be taken without any display: SDL then draws off screen. Play needs a screen.
    const bool hasDisplay =
        HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY") || HasEnvironment("SDL_VIDEODRIVER");
    if (!run.screenshot && !hasDisplay) {
        engine::Log::Info(
            "No display (DISPLAY and WAYLAND_DISPLAY are unset): running a headless race instead.");
        return std::nullopt;
    }
    // Without a display, go straight to drawing off screen: probing for a Wayland session on the way
    // prints a complaint about XDG_RUNTIME_DIR on every run.
    if (!hasDisplay)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without a script the list stays empty, and the loop below needs no special case.
    std::optional<std::vector<ScriptAction>> actions = std::vector<ScriptAction>{};
    if (run.script) {
        actions = LoadScript(*run.script);
        if (!actions)
            return 1;
    }

    const std::filesystem::path dataDirectory = engine::ResolveWindowedDataDirectory(dataDirectoryFlag);
    engine::DataDirectory::Set(dataDirectory);
    WindowedGameSettings settings;
    settings.window.size = run.windowSize;
    settings.window.isFullscreen = run.isFullscreen;
    settings.hasDeveloperTools = run.hasDeveloperTools;
    // A scripted run is the same picture on every machine: no waiting for the display, no pause on focus.
    settings.window.hasVsync = !isScripted;
    settings.platform.pausesWhenUnfocused = !isScripted && !isTaped;
    settings.scene = game.scene;
    settings.assetsDirectory = game.assetsDirectory;
    settings.dataDirectory = dataDirectory;
    settings.seed = game.seed;
    settings.startLevel = game.startLevel;
    // A replay plays the recorded progress and keeps its hands off the player's.
    if (game.replay != nullptr)
        settings.keepsSettingsInMemory = true;
    engine::WindowFailure failure = engine::WindowFailure::None;
    std::string problem;
    // Listening starts before the game does; the log itself is opened further down, because it
    // needs the runtime and the mixer that Start() builds.
    if (run.soundLog)
        SoundLog::ListenForMoments();
    auto windowed = WindowedGame::Start(settings, &failure, &problem);
    if (!windowed) {
        // Only a missing video system falls back to the headless race. Other window failures are
        // logged here, since Start() leaves that to its caller; with None the failure did not come
        // from the window, and `problem` is not printed.
        if (failure == engine::WindowFailure::NoVideo) {
            engine::Log::Info("No display (" + problem + "): running a headless race instead.");
            return std::nullopt;
        }
        if (failure != engine::WindowFailure::None)
            engine::Log::Error(problem);
        return 1;
    }

    if (game.replay == nullptr) {
        engine::Log::Info("Seed " + std::to_string(game.seed) + " (--seed " + std::to_string(game.seed) +
                          " plays this race again)");
    }
    std::optional<RaceTape> tape = RaceTape::Open(*windowed, game, dataDirectory, onRace);
    if (!tape)
        return 1;
    // A run that is listened to keeps its frames to the mixer's clock, so the sounds fall as far apart as
    // the moments that make them.
    SoundLog* soundLog = nullptr;
    std::optional<engine::FramePacer> soundPacer;
    if (run.soundLog) {
        // The cast gives null when the audio in use is not SDL's. Both cases are refused because
        // the mixer's frame count is the clock for the log and the pacer.
        auto* audio = dynamic_cast<engine::SdlAudio*>(
            &windowed->GetRuntime().GetSystem<engine::PlatformServices>()->GetAudio());
        if (audio == nullptr || !audio->HasDevice()) {
            engine::Log::Error("Sound log " + run.soundLog->string() +
                               ": no audio device is open (SDL_AUDIODRIVER=disk mixes into a file)");
            return 1;
        }
        std::string problem;
        soundLog = SoundLog::Open(
            windowed->GetRuntime(), *run.soundLog, [audio] { return audio->MixedFrames(); }, problem);
        if (soundLog == nullptr) {
            engine::Log::Error("Sound log " + run.soundLog->string() + ": " + problem);
            return 1;
        }
        // Mixed frames divided by the rate give the seconds of sound so far. SDL_Delay takes whole
        // milliseconds, so the wait is rounded up: 2.3 ms becomes 3, and a wait below 1 ms does
        // not vanish.
        soundPacer.emplace(
            [audio] { return static_cast<double>(audio->MixedFrames()) / engine::SdlAudio::kRate; },
            [](double seconds) { SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000.0))); });
    }
    // `actions` is moved from here and must not be read again. The window's ID addresses the
    // made-up events to this window.
    ScriptPlayer script(std::move(*actions), SDL_GetWindowID(windowed->Window().Handle()));
    LevelStay stay(windowed->GetRuntime(), game.staysOnLevel);
    // A recorded or replayed run plays the levels it began with: a reload would break the tape.
    std::unique_ptr<LevelReload> reload;
    if (!isTaped)
        reload =
            std::make_unique<LevelReload>(*windowed, game.assetsDirectory, game.scene, run.watchesLevels);
    engine::FramePacer pacer;
    for (int64_t frame = 1;; ++frame) {
        // Queued before the frame runs, so an action for frame 10 is there for frame 10 to read.
        script.Deliver(frame);
        if (soundLog != nullptr)
            soundLog->BeforeFrame(frame);
        float delta = kScriptedDelta;
        if (!isScripted) {
            const double measured = pacer.MeasureDelta();
            // Frame 1 has no earlier frame to be measured from. Later ones are capped: a stall of
            // 0.4 s moves the game by 0.1 s.
            delta = frame == 1 ? kScriptedDelta : static_cast<float>(std::min(measured, kLongestDelta));
        }
        if (tape->IsReplaying()) {
            // The recorded delta as it was, to the tick: a float would stand for a rounder time.
            windowed->GetRuntime().Frame(tape->Feed()->DeltaOf(frame));
            // The replay steps the runtime directly, past WindowedGame::Frame, so it has to show
            // the picture itself.
            windowed->Window().Swap();
        } else {
            windowed->Frame(delta);
        }
        if (soundLog != nullptr)
            soundLog->AfterFrame(windowed->GetRuntime());
        stay.AfterFrame();
        tape->AfterFrame();
        if (reload)
            reload->AfterFrame(frame);
        // Whichever limit comes first ends the run: a replay of 1200 frames stops at 300 if 300
        // were asked for, and at 1200 when `frames` is 0.
        const bool isLastFrame = (run.frames > 0 && frame >= run.frames) ||
                                 (tape->IsReplaying() && frame >= tape->Feed()->FrameCount());
        // The picture is taken on the last counted frame only; a run ended by closing the window
        // before that writes none.
        if (isLastFrame && run.screenshot) {
            engine::GlRenderer& renderer = windowed->Renderer();
            if (!engine::WritePng(*run.screenshot, renderer.DrawableSize(), renderer.ReadFrame()))
                return 1;
            const engine::FrameStats& stats = renderer.LastFrame();
            engine::Log::Info("Wrote " + run.screenshot->string() + " (" +
                              std::to_string(renderer.DrawableSize().x) + " x " +
                              std::to_string(renderer.DrawableSize().y) + ") after " + std::to_string(frame) +
                              " frames; " + std::to_string(stats.DrawCalls()) + " draw calls in that frame");
        }
        // Checked after the frame, so at least one is played. A broken recording leaves the loop
        // as well, and Finish() below reports it.
        if (isLastFrame || windowed->IsQuitRequested() || tape->IsRecordingBroken())
            break;
        // Scripted runs skip this wait and go as fast as they can, unless a sound log holds them
        // to the mixer. The target rate is read each frame, so a change takes effect at once.
        if (!isScripted)
            pacer.EndFrame(engine::Time::TargetFrameRate());
        if (soundPacer)
            soundPacer->EndFrame(engine::Time::TargetFrameRate());
    }
    if (soundLog != nullptr) {
        std::string problem;
        if (!soundLog->Finish(problem)) {
            engine::Log::Error("Sound log " + run.soundLog->string() + ": " + problem);
            return 1;
        }
    }
    // Finish() is true when there was nothing to record, so plain runs and replays end with 0.
    return tape->Finish(game) ? 0 : 1;
}

}  // namespace app
