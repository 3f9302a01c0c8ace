#include "tools/distance_test.h"

#include <charconv>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/flow/game_manager.h"
#include "game/racers/player.h"

namespace tools {
namespace {

// The shortest text that reads back to the same float.
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

bool EditorDrawsDebugShapes() {
    if (!engine::Runtime::IsEditor())
        return false;
    const engine::DebugDraw* draw = engine::DebugDraw::Current();
    return draw != nullptr && draw->GizmosEnabled();
}

}  // namespace

void DistanceTest::OnLateFrame() {
    if (!EditorDrawsDebugShapes())
        return;
    // Looked up, not Instance(): an aid must not create a race manager in a scene that has none.
    const game::GameManager* manager = GetScene().FindFirst<game::GameManager>();
    if (manager == nullptr || !manager->player)
        return;
    const engine::Transform& player = manager->player->GetTransform();
    const float distance = glm::distance(GetTransform().Position(), player.Position());
    engine::Log::Info("Distance Between " + GetGameObject().Name() + " and " + player.GetGameObject().Name() +
                      " is " + FloatText(distance));
}

}  // namespace tools
