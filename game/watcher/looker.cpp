#include "game/watcher/looker.h"

#include <algorithm>

#include "core_extensions/easing/easer.h"
#include "core_extensions/extensions/list_extensions.h"
#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_system.h"
#include "game/racers/base_character.h"
#include "game/racers/racer_of.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/watcher_links.h"

namespace game {
namespace {

using CoreExtensions::TransformExtensions;

// The turns are absolute: level templates place the watcher so that yaw 180 faces the track.
constexpr float kFacingYaw = 180.0f;
// The eyes' yaw per unit of the look-around parameter (degrees).
constexpr float kYawPerLookValue = 90.0f;
// Share of the remaining way the eyes catch up with the body on each update of the turn back.
constexpr float kRayPointCatchUp = 0.1f;
constexpr float kSadIdleFade = 0.1f;

}  // namespace

Looker::Looker() {
    RegisterRoutine(kBehaviorRoutine, &Looker::BehaviorRoutine);
    RegisterRoutine(kCheckAnimationRoutine, &Looker::CheckAnimationRoutine);
    RegisterRoutine(kCharacterCheckRoutine, &Looker::CharacterCheckRoutine);
    RegisterOperation("StartPatrol", std::function<void()>([this] { StartPatrol(); }));
    RegisterOperation("StopPatrol", std::function<void()>([this] { StopPatrol(); }));
    // The layers above listen from the start.
    WatcherLinks::Connect(*this);
}

void Looker::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("animator", animator);
    visitor.Field("turnFrontAnimationName", turnFrontAnimationName);
    visitor.Field("turnBackAnimationName", turnBackAnimationName);
    visitor.Field("lookAroundAnimationName", lookAroundAnimationName);
    visitor.Field("lookAroundProperty", lookAroundProperty);
    visitor.Field("animationFadeDuration", animationFadeDuration);
    visitor.Field("windUpDuration", windUpDuration);
    visitor.Field("windUpYaw", windUpYaw);
    visitor.Field("turnDuration", turnDuration);
    visitor.Field("turnEase", turnEase);
    visitor.Field("lookSetChangeDelay", lookSetChangeDelay);
    visitor.Field("lookAroundSets", lookAroundSets);
    visitor.Field("checkSequenceFrequency", checkSequenceFrequency);
    visitor.Field("checkQueryFrequency", checkQueryFrequency);
    visitor.Field("fieldOfView", fieldOfView);
    visitor.Field("rayPoint", rayPoint);
    visitor.Field("rayCount", rayCount);
    visitor.Field("rayAngle", rayAngle);
    visitor.Field("rayMask", rayMask);
    visitor.Field("maxRayDistance", maxRayDistance);
    visitor.Field("detectionEffectTolerance", detectionEffectTolerance);
    visitor.Field("warningText", warningText);
}

void Looker::OnStart() {
    if (fieldOfView)
        fieldOfView->SetData(rayAngle, maxRayDistance);
}

void Looker::StartPatrol() {
    if (GetGameObject().ActiveInHierarchy())
        StartRoutine(kBehaviorRoutine);
}

void Looker::StopPatrol() {
    if (fieldOfView)
        TransformExtensions::Hide(*fieldOfView);
    // The body stays at whatever rotation it had reached.
    engine::KillTweensOf(GetTransform());
    StopAllRoutines();
    if (animator)
        animator->CrossFade("SadIdle", kSadIdleFade);
}

engine::Routine Looker::BehaviorRoutine() {
    while (true) {
        co_await engine::Wait::Seconds(checkSequenceFrequency.Get());
        co_await engine::Wait::For(StartRoutine(kCheckAnimationRoutine));
    }
}

engine::Routine Looker::CheckAnimationRoutine() {
    if (windUpDuration.max > 0.0f) {
        OnWindUpStartedEvent.Invoke(*this);
        if (warningText)
            TransformExtensions::Show(*warningText);
        // A glance over the shoulder: slow at first, so the tell is seen before the turn itself.
        co_await engine::TweenRotation(GetTransform(), engine::QuaternionFromEuler({0.0f, windUpYaw, 0.0f}),
                                       std::max(windUpDuration.Get(), 0.0f))
            .SetEase(engine::TweenEase::InSine)
            .WaitForCompletion();
    }
    // The screen's stop hint is checked here.
    OnTurnStartedEvent.Invoke(*this);
    if (animator)
        animator->CrossFade(turnFrontAnimationName, animationFadeDuration);
    if (warningText)
        TransformExtensions::Show(*warningText);
    co_await engine::TweenRotation(GetTransform(), engine::QuaternionFromEuler({0.0f, kFacingYaw, 0.0f}),
                                   turnDuration)
        .SetEase(turnEase)
        .WaitForCompletion();

    // Heard before the first rays, so a racer struck by them is struck within the look.
    OnLookStartedEvent.Invoke(*this);
    StartRoutine(kCharacterCheckRoutine);
    float lookValue = 0.0f;
    if (animator)
        animator->Play(lookAroundAnimationName);
    SetLookValue(lookValue);

    CoreExtensions::Easer easer;
    // With no pack to draw from, the look goes on without look-around: detection still ends with the turn
    // back and the cycle carries on.
    const LookSetPack lookAroundSet = CoreExtensions::ListExtensions::GetRandom(lookAroundSets);
    for (size_t i = 0; i < lookAroundSet.lookSets.size(); ++i) {
        const LookSet& set = lookAroundSet.lookSets[i];
        easer.Reset();
        easer.SetDuration(set.blendDuration);
        easer.SetEaseType(set.blendEase);
        easer.Init();

        const float start = LookValue(lookValue);
        const float end = set.blendValue;
        const float rayDistanceStartValue = fieldOfView ? fieldOfView->rayAngle : rayAngle;
        const float rayDistanceEndValue = set.rayAngle;
        // A pose too short for one frame writes no step in between: only the parameter jumps to its end.
        while (easer.Update(engine::Time::DeltaTime())) {
            const float eased = easer.InterpolatedValue();
            // Clamped, so overshooting curves never carry the gaze past either pose.
            lookValue = engine::ClampedLerp(start, end, eased);
            if (rayPoint)
                rayPoint->SetLocalEulerAngles({0.0f, lookValue * kYawPerLookValue, 0.0f});
            SetLookValue(lookValue);
            if (fieldOfView) {
                fieldOfView->SetData(engine::ClampedLerp(rayDistanceStartValue, rayDistanceEndValue, eased),
                                     maxRayDistance);
            }
            co_await engine::Wait::NextFrame();
        }
        lookValue = end;
        SetLookValue(lookValue);
        co_await engine::Wait::Seconds(lookSetChangeDelay);
        co_await engine::Wait::NextFrame();
    }

    OnTurnBackStartedEvent.Invoke(*this);
    // The cone widens back to rest on its own; the look does not wait for it, and stopping the patrol
    // does not cut it short (it belongs to this component, not to the body's transform).
    if (fieldOfView) {
        engine::TweenFloat(*this, fieldOfView->rayAngle, rayAngle, turnDuration,
                           [this](float value) { UpdateFieldOfViewDistance(value); });
    }
    co_await engine::TweenRotation(GetTransform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turnDuration)
        .SetEase(turnEase)
        .OnUpdate([this] { TurnRayPoint(GetTransform().Rotation()); })
        .WaitForCompletion();
    if (warningText)
        TransformExtensions::Hide(*warningText);
    StopRoutine(kCharacterCheckRoutine);
    OnTurnedBackEvent.Invoke(*this);
}

engine::Routine Looker::CharacterCheckRoutine() {
    // The runtime's systems stay while its routines run (a reset stops every routine before they go): found
    // once a look.
    engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    engine::DebugDraw* gizmos = engine::DebugDraw::Current();
    while (true) {
        // rayCount and rayAngle are read again for every ray: a designer may tune them mid-look. The eyes
        // and the body do not move within a step's fan, so their pose is read once.
        engine::Transform* eyes = rayPoint.Get();
        const glm::vec3 origin = eyes != nullptr ? eyes->Position() : glm::vec3(0.0f);
        const float yaw = eyes != nullptr ? eyes->EulerAngles().y : 0.0f;
        const glm::vec3 up = GetTransform().Up();
        for (int32_t i = 0; i < rayCount && world != nullptr && rayPoint; ++i) {
            const glm::vec3 direction = detail::FanDirection(yaw, up, detail::FanAngle(i, rayCount, rayAngle));
            engine::RaycastHit hit;
            if (world->Raycast(origin, direction, maxRayDistance, rayMask, hit))
                ExecuteHitResult(hit);
            if (gizmos != nullptr)
                gizmos->AddLine(origin, origin + direction, engine::kDebugYellow);
        }
        co_await engine::Wait::NextPhysicsStep();
    }
}

void Looker::ExecuteHitResult(const engine::RaycastHit& hit) {
    engine::GameObject* object = hit.Object();
    if (object == nullptr)
        return;
    BaseCharacter* racer = RacerOf(*object);
    // A racer that stands still is not affected.
    if (racer != nullptr && racer->IsMobile())
        racer->TurnIntoStone(detectionEffectTolerance);
}

void Looker::UpdateFieldOfViewDistance(float value) {
    if (fieldOfView)
        fieldOfView->SetData(value, maxRayDistance);
}

void Looker::TurnRayPoint(const glm::quat& rotation) {
    if (rayPoint)
        rayPoint->SetRotation(engine::NormalizedLerp(rayPoint->Rotation(), rotation, kRayPointCatchUp));
}

float Looker::LookValue(float fallback) const {
    return animator ? animator->GetFloat(lookAroundProperty) : fallback;
}

void Looker::SetLookValue(float value) {
    if (animator)
        animator->SetFloat(lookAroundProperty, value);
}

}  // namespace game
