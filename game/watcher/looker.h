#pragma once
// The watcher at the far end of a level, in its first, plain form: while a race runs it waits a random
// time with its back to the racers, turns to face them, holds its gaze for lookHoldDuration while it casts
// a fan of rays every physics step, and turns its back again. A racer struck by a ray while it moves is
// told to turn to stone (BaseCharacter::TurnIntoStone with detectionEffectTolerance). The look-around
// poses and the vision cone take the place of the plain hold later.
//
// Call-order rules: detection runs from the end of the turn to face the racers until the end of the turn
// back. StopPatrol ends everything at once and leaves the body at whatever rotation it had reached.

#include <cstdint>
#include <string>

#include "core_extensions/ranges/float_range.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween_ease.h"

namespace game {

class Looker : public engine::Component {
    ENGINE_COMPONENT("Looker")
public:
    // The watcher's body animation.
    engine::Handle<engine::Animator> animator;
    // State cross-faded to when the watcher turns to face the racers.
    std::string turnFrontAnimationName = "TurnFront";
    // State played while the watcher faces the racers, and the float parameter that blends its gaze.
    std::string lookAroundAnimationName = "LookAround";
    std::string lookAroundProperty = "LookValue";
    // Transition length of that cross-fade, as a fraction of the current state's length.
    float animationFadeDuration = 0.1f;
    // Duration of each body turn (s) and its curve.
    float turnDuration = 0.1f;
    engine::TweenEase turnEase = engine::TweenEase::InOutSine;
    // Range of the random wait between two looks (s).
    CoreExtensions::FloatRange checkSequenceFrequency;
    // Origin and heading of the detection rays (the watcher's eyes).
    engine::Handle<engine::Transform> rayPoint;
    // Rays per physics step; 0 or at least 2.
    int32_t rayCount = 10;
    // Half-angle of the detection fan (degrees).
    float rayAngle = 60.0f;
    // Layers the rays can hit; must include the racers'.
    engine::LayerMask rayMask;
    // Length of the rays (world units).
    float maxRayDistance = 100.0f;
    // Grace time handed to a racer that is caught moving (s).
    float detectionEffectTolerance = 0.3f;
    // Shown for the duration of each look.
    engine::Handle<engine::GameObject> warningText;
    // How long the watcher keeps facing the racers between its two turns (s).
    float lookHoldDuration = 1.5f;

    Looker();

    void Reflect(engine::FieldVisitor& visitor) override;

    // Starts the patrol cycle when the watcher's object is active in the hierarchy; otherwise nothing.
    void StartPatrol();
    // Ends every activity at once and slumps into "SadIdle".
    void StopPatrol();

    bool IsPatrolling() const { return IsRoutineRunning("BehaviorRoutine"); }
    bool IsDetecting() const { return IsRoutineRunning("CharacterCheckRoutine"); }

private:
    engine::Routine BehaviorRoutine();
    engine::Routine CheckAnimationRoutine();
    engine::Routine CharacterCheckRoutine();
    void ExecuteHitResult(const engine::RaycastHit& hit);
    // Eases the ray point a tenth of the remaining way towards `rotation`.
    void TurnRayPoint(const glm::quat& rotation);
};

}  // namespace game
