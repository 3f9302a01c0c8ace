#include "app/replay_feed.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_event_system.h"
#include "tools/debug_manager.h"

namespace app {
namespace {

engine::PointerAction ActionOf(ReplayEventKind kind) {
    switch (kind) {
        case ReplayEventKind::Down:
            return engine::PointerAction::Down;
        case ReplayEventKind::Up:
            return engine::PointerAction::Up;
        default:
            return engine::PointerAction::Move;
    }
}

}  // namespace

ReplayFeed::ReplayFeed(engine::Runtime& runtime, const Replay& replay)
    : runtime(runtime), ui(runtime.GetSystem<engine::UiEventSystem>()), replay(replay) {
    if (ui != nullptr)
        ui->Input().SetFrameInputHook(
            [this](std::vector<engine::PointerInput>& queued) { OnFrameInput(queued); });
}

ReplayFeed::~ReplayFeed() {
    if (ui != nullptr)
        ui->Input().SetFrameInputHook(nullptr);
}

void ReplayFeed::OnFrameInput(std::vector<engine::PointerInput>& queued) {
    queued.clear();
    const int64_t frame = runtime.GameClock().frameCount;
    if (frame >= 1 && frame <= FrameCount()) {
        for (const ReplayEvent& event : replay.frames[static_cast<size_t>(frame - 1)].events) {
            if (event.kind == ReplayEventKind::Screen) {
                screenSize = event.screenSize;
            } else if (event.kind == ReplayEventKind::Key) {
                // F1 is the one key whose effect is not a pointer event: it opens or closes the debug
                // panel, whose slider can change the time scale of the rest of the race.
                if (event.key == "f1" && event.isDown)
                    tools::ToggleDebugMenu(runtime.GetScene());
            } else {
                queued.push_back({ActionOf(event.kind), event.pointerId, event.position});
            }
        }
    }
    // Every frame: a window would otherwise put its own size back at the start of each one.
    if (screenSize.x > 0)
        ui->SetScreenSize(glm::vec2(screenSize));
}

}  // namespace app
