/*
 * Turns a run's frames into counts and places. A race or a stone counts on the frame it begins,
 * found by comparing with the flags kept from the frame before, so calls are needed between races
 * too. Blocked rays keep no such memory: a ray stopped at one spot adds a point on each detecting
 * frame, so long looks weigh more.
 */
#include "app/race_heat.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "game/racers/player.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/looker.h"

namespace app {

void RaceHeat::AfterFrame(engine::Runtime& runtime, bool isRacing) {
    if (isRacing && !wasRacing)
        ++races;
    wasRacing = isRacing;
    engine::Scene& scene = runtime.GetScene();
    const game::Player* player = scene.FindFirst<game::Player>();
    // False outside a race, so the flag clears between races and a stone in the next one counts
    // again.
    const bool isStone = isRacing && player != nullptr && player->HasTurnedToStone();
    if (isStone && !wasStone)
        stones.push_back(player->GetTransform().Position());
    wasStone = isStone;
    if (!isRacing)
        return;
    engine::PhysicsWorld* world = runtime.GetSystem<engine::PhysicsWorld>();
    const int32_t racerLayer = runtime.Project().LayerFromName("Character");
    for (const game::Looker* looker : scene.FindAll<game::Looker>()) {
        const engine::Transform* eyes = looker->rayPoint.Get();
        if (world == nullptr || eyes == nullptr || !looker->IsDetecting())
            continue;
        // The fan the watcher casts this step, as it casts it: what stops a ray short of a racer shields it.
        for (int32_t i = 0; i < looker->rayCount; ++i) {
            const glm::vec3 direction =
                game::detail::FanDirection(eyes->EulerAngles().y, looker->GetTransform().Up(),
                                           game::detail::FanAngle(i, looker->rayCount, looker->rayAngle));
            engine::RaycastHit hit;
            // A ray that meets nothing within its range adds no point.
            if (!world->Raycast(eyes->Position(), direction, looker->maxRayDistance, looker->rayMask, hit))
                continue;
            const engine::GameObject* object = hit.Object();
            if (object != nullptr && object->Layer() != racerLayer)
                blockedRays.push_back(hit.point);
        }
    }
}

}  // namespace app
