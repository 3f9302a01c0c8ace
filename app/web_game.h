#pragma once
// The game in a phone's browser: a runtime wired like the desktop window's, with the page's input in front
// (WebPlatform), the GL drawing pass on the WebGL 2 canvas behind, vibration as the haptics, sound through
// the page's Web Audio, the debug tools of the desktop build behind the same switch, and each decided race
// reported as the desktop reports it. With a replay it plays the recorded input instead of the page's,
// frame by frame with the recorded deltas.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_runner.h"

namespace engine {
class GlRenderer;
class Runtime;
class WebPlatform;
}  // namespace engine

namespace app {

class RaceBot;
class RaceRecorder;
class RaceWatch;
class ReplayFeed;

struct WebGameSettings {
    std::filesystem::path scene;
    std::filesystem::path assetsDirectory;
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    std::optional<int32_t> startLevel;
    // The recorded run to play again; must outlive the game.
    const Replay* replay = nullptr;
    // A bot plays on screen instead of the page's input (the page's ?bot=), as in a headless run.
    std::optional<BotKind> bot;
    double reactionSeconds = 0.25;
    // The developer's tools (DBG button, debug overlay, F1's panel): the page's ?dev=1, the desktop's --dev.
    bool hasDeveloperTools = false;
};

class WebGame {
public:
    // Null after one error line when the drawing or the scene cannot be set up. The canvas's WebGL 2
    // context must be current.
    static std::unique_ptr<WebGame> Start(const WebGameSettings& settings);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One frame that took `measuredDelta` seconds on the page's clock (a replay uses its own deltas; a
    // headless one plays as many of its frames as fit in a slice of the page's time).
    void Frame(double measuredDelta);
    // A replay has played its last frame.
    bool IsFinished() const;
    // Whether the watcher is turned toward the racers now, as drawn.
    bool IsWatcherLooking() const;

    engine::Runtime& GetRuntime() { return *runtime; }
    engine::WebPlatform& Platform() { return *platform; }
    engine::GlRenderer& Renderer() { return *renderer; }
    // Every race decided so far, in order.
    const std::vector<RaceResult>& Races() const { return races; }
    double RaceTimeLimit() const;

private:
    WebGame() = default;
    void PlayFrame(double measuredDelta);

    std::unique_ptr<engine::Runtime> runtime;
    engine::WebPlatform* platform = nullptr;
    engine::GlRenderer* renderer = nullptr;
    RaceRecorder* analytics = nullptr;
    std::unique_ptr<RaceWatch> watch;
    std::unique_ptr<ReplayFeed> feed;
    std::unique_ptr<RaceBot> bot;
    const Replay* replay = nullptr;
    std::vector<RaceResult> races;
    int64_t frame = 0;
};

}  // namespace app
