#include "game/racers/grass.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "game/racers/racer_links.h"

namespace game {
namespace {

// The transform and those of its active descendants, depth first, its own first.
void CollectActive(engine::Transform& transform, std::vector<engine::Transform*>& found) {
    if (!transform.GetGameObject().ActiveInHierarchy())
        return;
    found.push_back(&transform);
    for (engine::Transform* child : transform.Children())
        CollectActive(*child, found);
}

}  // namespace

void Grass::OnTriggerContact(engine::Component& /*otherCollider*/) {
    tufts.clear();
    CollectActive(GetTransform(), tufts);
    if (tufts.size() < 2)
        return;
    const auto scaleInterval = RacerLinks::Answers().grassScaleInterval;
    if (scaleInterval == nullptr)
        return;
    const float interval = scaleInterval();
    // The patch itself keeps its scale; only its tufts shrink.
    for (size_t i = 1; i < tufts.size(); ++i)
        engine::TweenScale(*tufts[i], 0.0f, interval).SetEase(engine::TweenEase::OutSine);
}

}  // namespace game
