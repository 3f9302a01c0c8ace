#include "game/watcher/looker.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_system.h"
#include "game/flow/game_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"

namespace game {
namespace {

// The normalised linear blend of two rotations along the shorter way.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

Looker::Looker() {
    RegisterRoutine("BehaviorRoutine",
                    std::function<engine::Routine()>([this] { return BehaviorRoutine(); }));
    RegisterRoutine("CheckAnimationRoutine",
                    std::function<engine::Routine()>([this] { return CheckAnimationRoutine(); }));
    RegisterRoutine("CharacterCheckRoutine",
                    std::function<engine::Routine()>([this] { return CharacterCheckRoutine(); }));
    RegisterOperation("StartPatrol", std::function<void()>([this] { StartPatrol(); }));
    RegisterOperation("StopPatrol", std::function<void()>([this] { StopPatrol(); }));
}

void Looker::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("animator", animator);
    visitor.Field("turnFrontAnimationName", turnFrontAnimationName);
    visitor.Field("lookAroundAnimationName", lookAroundAnimationName);
    visitor.Field("lookAroundProperty", lookAroundProperty);
    visitor.Field("animationFadeDuration", animationFadeDuration);
    visitor.Field("turnDuration", turnDuration);
    visitor.Field("turnEase", turnEase);
    visitor.Field("checkSequenceFrequency", checkSequenceFrequency);
    visitor.Field("rayPoint", rayPoint);
    visitor.Field("rayCount", rayCount);
    visitor.Field("rayAngle", rayAngle);
    visitor.Field("rayMask", rayMask);
    visitor.Field("maxRayDistance", maxRayDistance);
    visitor.Field("detectionEffectTolerance", detectionEffectTolerance);
    visitor.Field("warningText", warningText);
    visitor.Field("lookHoldDuration", lookHoldDuration);
}

void Looker::StartPatrol() {
    if (GetGameObject().ActiveInHierarchy())
        StartRoutine("BehaviorRoutine");
}

void Looker::StopPatrol() {
    // The body stays at whatever rotation it had reached.
    engine::KillTweensOf(GetTransform());
    StopAllRoutines();
    if (animator)
        animator->CrossFade("SadIdle", 0.1f);
}

engine::Routine Looker::BehaviorRoutine() {
    while (true) {
        co_await engine::Wait::Seconds(checkSequenceFrequency.Get());
        co_await engine::Wait::For(StartRoutine("CheckAnimationRoutine"));
    }
}

engine::Routine Looker::CheckAnimationRoutine() {
    UIManager::Instance()->CheckStopText();
    if (animator)
        animator->CrossFade(turnFrontAnimationName, animationFadeDuration);
    if (warningText)
        warningText->SetActive(true);
    co_await engine::TweenRotation(GetTransform(), engine::QuaternionFromEuler({0.0f, 180.0f, 0.0f}),
                                   turnDuration)
        .SetEase(turnEase)
        .WaitForCompletion();

    StartRoutine("CharacterCheckRoutine");
    if (animator) {
        animator->Play(lookAroundAnimationName);
        animator->SetFloat(lookAroundProperty, 0.0f);
    }
    co_await engine::Wait::Seconds(lookHoldDuration);

    // Detection stays on through the turn back; the eyes follow the body a little behind it.
    co_await engine::TweenRotation(GetTransform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turnDuration)
        .SetEase(turnEase)
        .OnUpdate([this] { TurnRayPoint(GetTransform().Rotation()); })
        .WaitForCompletion();
    if (warningText)
        warningText->SetActive(false);
    StopRoutine("CharacterCheckRoutine");
}

engine::Routine Looker::CharacterCheckRoutine() {
    while (true) {
        engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
        for (int32_t i = 0; i < rayCount && world != nullptr && rayPoint; ++i) {
            // One ray alone looks straight ahead rather than dividing by zero.
            const float fraction =
                rayCount > 1 ? static_cast<float>(i) / static_cast<float>(rayCount - 1) : 0.5f;
            const float angle = fraction * rayAngle * 2.0f - rayAngle;
            const glm::quat heading = engine::QuaternionFromEuler({0.0f, rayPoint->EulerAngles().y, 0.0f});
            const glm::quat fan = glm::angleAxis(glm::radians(angle), GetTransform().Up());
            const glm::vec3 direction = heading * fan * engine::kForward;
            engine::RaycastHit hit;
            if (world->Raycast(rayPoint->Position(), direction, maxRayDistance, rayMask, hit))
                ExecuteHitResult(hit);
        }
        co_await engine::Wait::NextPhysicsStep();
    }
}

void Looker::ExecuteHitResult(const engine::RaycastHit& hit) {
    engine::GameObject* object = hit.Object();
    if (object == nullptr)
        return;
    BaseCharacter* racer = nullptr;
    if (object->CompareTag("AI"))
        racer = object->GetComponent<AI>();
    else if (object->CompareTag("Player"))
        racer = GameManager::Instance()->player.Get();
    // A racer that stands still is not affected.
    if (racer != nullptr && racer->IsMobile())
        racer->TurnIntoStone(detectionEffectTolerance);
}

void Looker::TurnRayPoint(const glm::quat& rotation) {
    if (rayPoint)
        rayPoint->SetRotation(Nlerp(rayPoint->Rotation(), rotation, 0.1f));
}

}  // namespace game
