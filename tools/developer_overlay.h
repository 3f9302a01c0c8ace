#pragma once
// What a developer wants to see while playing in the window, as rows of the debug overlay (the black
// square in the top-right corner): the level, the time scale, the player's speed and state, and the
// watcher's state. It also keeps the level-name labels of the debug panel and the frame counter current.
// The rows go with this component: they are registered when it starts and removed when it goes.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core_extensions/debug/fps_counter.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "tools/debug_manager.h"

namespace CoreExtensions {
class GUIDebugger;
}

namespace tools {

class DeveloperOverlay : public engine::Component {
    ENGINE_COMPONENT("DeveloperOverlay")
public:
    // Both optional: they get the level name whenever it changes.
    engine::Handle<DebugManager> debugManager;
    engine::Handle<CoreExtensions::FPSCounter> fpsCounter;

    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("debugManager", debugManager);
        visitor.Field("fpsCounter", fpsCounter);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The texts the rows show.
    std::string LevelName() const;
    std::string PlayerState() const;
    std::string WatcherState() const;
    // The player's speed over the ground in the last frame (world units per second of game time).
    float PlayerSpeed() const { return playerSpeed; }

private:
    engine::Handle<CoreExtensions::GUIDebugger> overlay;
    std::vector<int32_t> rows;
    std::string shownLevelName;
    // What the shown name was made from: it is made again only when one of them changes.
    int64_t shownLevelCount = -1;
    const void* shownLevel = nullptr;
    glm::vec3 lastPlayerPosition{0.0f};
    bool hasLastPlayerPosition = false;
    float playerSpeed = 0.0f;
};

}  // namespace tools
