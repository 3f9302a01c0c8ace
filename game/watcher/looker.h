#pragma once
// The watcher at the far end of a level. While a race runs it waits a random time with its back to the
// racers, winds up (its warning sign shows and its body starts to turn: the tell a player learns to read),
// turns to face them, sweeps its gaze through one randomly chosen sequence of poses, and turns its
// back again. From the end of the turn to the front until the end of the turn back it casts a fan of rays
// every physics step; a racer struck while it moves is told to turn to stone (TurnIntoStone with
// detectionEffectTolerance). It shapes its vision cone to follow the gaze and shows a warning for the
// whole look.
//
// Call-order rules: StartPatrol and StopPatrol come from the race manager; everything else happens in
// the watcher's own routines. StopPatrol ends everything at once: the body stays at whatever rotation it
// had reached, the warning stays as it was, the cone is hidden, and a cone-angle tween already under way
// still runs to its end. The On...Event signals are synchronous: their listeners (the layers above, wired
// through watcher_links.h) run inside the look, at the point it raises them.

#include <cstdint>
#include <string>
#include <vector>

#include "core_extensions/ranges/float_range.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween_ease.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/look_set_pack.h"

namespace game {

class Looker : public engine::Component {
    ENGINE_COMPONENT("Looker")
public:
    // The watcher's routines, started and stopped by these names.
    static constexpr std::string_view kBehaviorRoutine = "BehaviorRoutine";
    static constexpr std::string_view kCheckAnimationRoutine = "CheckAnimationRoutine";
    static constexpr std::string_view kCharacterCheckRoutine = "CharacterCheckRoutine";

    // --- What the watcher tells the race, the screen and the sound, in this order in every look. ---
    // A look is coming: the warning sign shows and the body starts its wind-up (the sound's cue).
    engine::Signal<Looker&> OnWindUpStartedEvent;
    // The wind-up is over: the watcher turns towards the racers.
    engine::Signal<Looker&> OnTurnStartedEvent;
    // The watcher faces the racers: from now until its back is turned again its gaze judges them.
    engine::Signal<Looker&> OnLookStartedEvent;
    // The poses are done: the watcher starts to turn its back.
    engine::Signal<Looker&> OnTurnBackStartedEvent;
    // The back is turned and the warning hidden: the look is over.
    engine::Signal<Looker&> OnTurnedBackEvent;

    // The watcher's body animation.
    engine::Handle<engine::Animator> animator;
    // State cross-faded to when the watcher turns to face the racers.
    std::string turnFrontAnimationName = "TurnFront";
    // Kept with the configuration; the turn back is a rotation only.
    std::string turnBackAnimationName = "TurnBack";
    // State played while the watcher looks around, and the float parameter that blends its gaze.
    std::string lookAroundAnimationName = "LookAround";
    std::string lookAroundProperty = "LookValue";
    // Transition length of the fade to turnFrontAnimationName, as a fraction of the current state's length.
    float animationFadeDuration = 0.1f;
    // Range of the wind-up before each turn to the front, drawn for each look (s); 0: no wind-up. Its
    // length varies so a racer cannot simply count it out, but it is always there to be seen.
    CoreExtensions::FloatRange windUpDuration;
    // How far the body turns during the wind-up (degrees of yaw), past the few degrees anyone can see.
    float windUpYaw = 25.0f;
    // Duration of each body turn, and of the cone's return to its resting angle (s).
    float turnDuration = 0.1f;
    engine::TweenEase turnEase = engine::TweenEase::InOutSine;
    // Hold after each pose (s).
    float lookSetChangeDelay = 0.1f;
    // One of these sequences is drawn for each look.
    std::vector<LookSetPack> lookAroundSets;
    // Range of the random wait between two looks (s).
    CoreExtensions::FloatRange checkSequenceFrequency;
    // Kept with the configuration; nothing reads it.
    CoreExtensions::FloatRange checkQueryFrequency;
    // The vision cone this watcher drives.
    engine::Handle<FieldOfView> fieldOfView;
    // Origin and heading of the detection rays (the watcher's eyes); the look-around drives its local yaw.
    engine::Handle<engine::Transform> rayPoint;
    // Detection rays per physics step.
    int32_t rayCount = 10;
    // Half-angle of the detection fan, and the cone's resting half-angle (degrees).
    float rayAngle = 60.0f;
    // Layers the detection rays can hit; must include the racers'. Obstacles on it shield what is behind.
    engine::LayerMask rayMask;
    // Length of the detection rays and of the cone's rays (world units).
    float maxRayDistance = 100.0f;
    // Grace time handed to a racer that is caught moving (s).
    float detectionEffectTolerance = 0.3f;
    // Shown from the wind-up to the end of each look.
    engine::Handle<engine::GameObject> warningText;

    Looker();

    void Reflect(engine::FieldVisitor& visitor) override;

    // Hands the resting shape to the cone.
    void OnStart() override;

    // Starts the patrol cycle when the watcher's object is active in the hierarchy; otherwise nothing.
    void StartPatrol();
    // Ends every activity at once and slumps into "SadIdle".
    void StopPatrol();

    bool IsPatrolling() const { return IsRoutineRunning(kBehaviorRoutine); }
    bool IsDetecting() const { return IsRoutineRunning(kCharacterCheckRoutine); }

private:
    engine::Routine BehaviorRoutine();
    engine::Routine CheckAnimationRoutine();
    engine::Routine CharacterCheckRoutine();
    void ExecuteHitResult(const engine::RaycastHit& hit);
    // The cone-angle tween's callback (degrees).
    void UpdateFieldOfViewDistance(float value);
    // Eases the eyes a tenth of the remaining way towards `rotation`.
    void TurnRayPoint(const glm::quat& rotation);
    // The look-around parameter; without an animator the gaze blends from `fallback`.
    float LookValue(float fallback) const;
    void SetLookValue(float value);
};

}  // namespace game
