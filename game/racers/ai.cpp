#include "game/racers/ai.h"

#include "core_extensions/annotations/custom_header_attribute.h"
#include "core_extensions/extensions/particle_system_extensions.h"
#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/racers/detail/racer_math.h"
#include "game/racers/racer_links.h"

namespace game {

AI::AI() {
    RegisterRoutine(kStonePoseRecoverRoutine, &AI::StonePoseRecoverRoutine);
}

void AI::Reflect(engine::FieldVisitor& visitor) {
    BaseCharacter::Reflect(visitor);
    visitor.Field("directionCheckFrequency", directionCheckFrequency,
                  CoreExtensions::CustomHeaderAttribute("Movement"));
    visitor.Field("directionRandomizer", directionRandomizer);
    visitor.Field("freezeAvoidanceRange", freezeAvoidanceRange);
    visitor.Field("freezeAvoidanceResult", freezeAvoidanceResult);
    visitor.Field("freezeAvoidanceMoveRestartDelay", freezeAvoidanceMoveRestartDelay);
    visitor.Field("gender", gender, CoreExtensions::CustomHeaderAttribute("Gender"));
    visitor.Field("stonePoseStayInterval", stonePoseStayInterval,
                  CoreExtensions::CustomHeaderAttribute("Stone Pose"));
    visitor.Field("stoneBreakParticle", stoneBreakParticle);
    visitor.Field("maxRayDistance", maxRayDistance,
                  CoreExtensions::CustomHeaderAttribute("Obstacle Avoidance"));
    visitor.Field("rayMask", rayMask);
    visitor.Field("castSphereRadius", castSphereRadius);
}

void AI::SetName() {
    if (const auto nameForGender = RacerLinks::Answers().nameForGender)
        characterName = nameForGender(gender);
}

void AI::Initialize() {
    lastDirection = GetTransform().Forward();
    BaseCharacter::Initialize();
}

void AI::Move(const glm::vec3& direction) {
    // Right after a stop in time the first request runs without the run fade.
    MoveStep(direction, !isRecovering);
}

engine::Routine AI::MovementRoutine() {
    glm::vec3 heading = GetDirection();
    double decidedAt = engine::Time::GameTime();
    while (true) {
        if (hasTurnedToStone) {
            co_await engine::Wait::NextFrame();
            continue;
        }
        if (engine::Time::GameTime() - decidedAt >= static_cast<double>(directionCheckFrequency)) {
            heading = GetDirection();
            decidedAt = engine::Time::GameTime();
        }
        Move(heading);
        co_await engine::Wait::NextPhysicsStep();
    }
}

glm::vec3 AI::GetDirection() {
    const auto finishLineOfLevel = RacerLinks::Answers().finishLine;
    const engine::Transform* finishLine = finishLineOfLevel != nullptr ? finishLineOfLevel() : nullptr;
    // Without a finish line there is nowhere to head for: the racer stands.
    if (finishLine == nullptr)
        return glm::vec3(0.0f);
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 toFinish = finishLine->Position() - position;
    const glm::vec3 origin = position + engine::kUp;
    engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    DrawProbe(origin, lastDirection);
    if (world != nullptr &&
        world->SphereCast(origin, castSphereRadius, lastDirection, maxRayDistance, rayMask, hit)) {
        // Blocked ahead: turn along the obstacle's face, right or left at even odds.
        const float side = engine::Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f;
        lastDirection = engine::LookRotation(hit.normal, engine::kUp) * glm::vec3(side, 0.0f, 0.0f);
        return lastDirection;
    }
    DrawProbe(origin, toFinish);
    if (world != nullptr &&
        world->SphereCast(origin, castSphereRadius, toFinish, maxRayDistance, rayMask, hit)) {
        // Free ahead but the finish is hidden: keep the heading. The stored heading may be the long way
        // to the finish; the racer still takes steps of its usual length.
        return detail::SafeNormalize(lastDirection);
    }
    const glm::vec3 offset = directionRandomizer.Get();
    lastDirection = glm::vec3(toFinish.x + offset.x, 0.0f, toFinish.z + offset.z);
    return detail::SafeNormalize(lastDirection);
}

void AI::OnDetectedByLooker() {
    if (isRecovering)
        return;
    const float draw = freezeAvoidanceRange.Get() / freezeAvoidanceRange.max;
    if (draw <= freezeAvoidanceResult)
        return;
    // Stops in time: stands still until the restart delay has passed.
    isRecovering = true;
    StopRoutine(kMovementRoutine);
    StopMotion();
    isIdle = true;
    isMobile = false;
    CrossFade(idleAnimationName, animationCrossFadeDuration);
    StartRoutine(kStonePoseRecoverRoutine);
}

engine::Routine AI::StonePoseRecoverRoutine() {
    co_await engine::Wait::Seconds(freezeAvoidanceMoveRestartDelay);
    hasBeenDetected = false;
    // Its first step runs now, while isRecovering still holds back the run fade.
    StartRoutine(kMovementRoutine);
    isRecovering = false;
}

engine::Routine AI::StonePoseRoutine() {
    OnTurnedToStoneEvent.Invoke(*this);
    SetStoneMaterials();
    StopRoutine(kMovementRoutine);
    co_await engine::Wait::Seconds(stonePoseStayInterval.Get());
    CoreExtensions::ParticleSystemExtensions::SafePlay(stoneBreakParticle);
    OnFreedEvent.Invoke(*this);
    hasTurnedToStone = false;
    SetDefaultMaterials();
    CrossFade(idleAnimationName, animationCrossFadeDuration);
    isIdle = true;
    isMobile = false;
    StartRoutine(kMovementRoutine);
}

void AI::DrawProbe(const glm::vec3& origin, const glm::vec3& direction) const {
    // Only the way matters: the cast reaches maxRayDistance along it, and so does the line.
    engine::DebugDraw::Ray(origin, detail::SafeNormalize(direction) * maxRayDistance, engine::kDebugWhite);
}

}  // namespace game
