#pragma once
// Plays a recording's input back into a game: before each frame the runner asks for the frame's delta
// time, and at the start of that frame the UI's input queue gets exactly the recorded pointer events in
// place of whatever else arrived (a live mouse over a replay window is ignored), with the recorded screen
// size. Key events are not fed again, as what a key did to the game is already in the pointer events that
// followed it; F1 alone is played back, as the debug panel it opens and closes.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/replay_file.h"
#include "engine/ui/input_state.h"

namespace engine {
class Runtime;
class UiEventSystem;
}  // namespace engine

namespace app {

class ReplayFeed {
public:
    // Feeds `runtime` from frame 1 on; `replay` must outlive the feed.
    ReplayFeed(engine::Runtime& runtime, const Replay& replay);
    ~ReplayFeed();
    ReplayFeed(const ReplayFeed&) = delete;
    ReplayFeed& operator=(const ReplayFeed&) = delete;

    int64_t FrameCount() const { return static_cast<int64_t>(replay.frames.size()); }
    // The recorded delta of frame `frame` (1-based, at most FrameCount()).
    double DeltaOf(int64_t frame) const { return replay.frames[static_cast<size_t>(frame - 1)].deltaSeconds; }

private:
    void OnFrameInput(std::vector<engine::PointerInput>& queued);

    engine::Runtime& runtime;
    engine::UiEventSystem* ui;
    const Replay& replay;
    glm::ivec2 screenSize{0};
};

}  // namespace app
