#pragma once
// What every racer shares, the player's and the computer's alike: one move per physics step in a requested
// direction, the animation state that goes with it, pushing crates, punches between racers, the finish,
// being turned to stone by the watcher and the end-of-race reactions. The kinds supply where the move
// requests come from (MovementRoutine) and how a racer gets out of the stone pose (StonePoseRoutine).
//
// Call-order rules: a routine started by name runs its first step inside the starting call, so the stone
// look (and the player's break-free panel) is in place before StoneDetectionRoutine clears
// hasBeenDetected. OnHitFinish and OnLevelComplete stop every routine of the racer; the end-of-race turn
// is a tween and is not stopped with them. The racer's On...Event signals are synchronous: their
// listeners (the layers above, wired through racer_links.h) run inside the racer's call, at the point
// it raises them, before the racer goes on.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/signal.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween_ease.h"
#include "game/racers/mesh_material_data.h"

namespace game {

class Pushable;

class BaseCharacter : public engine::Component {
    ENGINE_COMPONENT_BASE("BaseCharacter")

public:
    // The racer's routines, started and stopped by these names.
    static constexpr std::string_view kMovementRoutine = "MovementRoutine";
    static constexpr std::string_view kPunchRoutine = "PunchRoutine";
    static constexpr std::string_view kReceiveHitRoutine = "ReceiveHitRoutine";
    static constexpr std::string_view kStoneDetectionRoutine = "StoneDetectionRoutine";
    static constexpr std::string_view kStonePoseRoutine = "StonePoseRoutine";

    // --- What the racer tells the race, the screen and the sound. ---
    // Crossed the finish line: once per race, once the racer has stopped and lost its stone look.
    engine::Signal<BaseCharacter&> OnFinishedEvent;
    // The watcher's gaze struck the racer while it moved; the verdict follows after the grace time.
    engine::Signal<BaseCharacter&> OnStruckEvent;
    // The stone pose begins; raised by the kind's stone pose once its own set-up is done.
    engine::Signal<BaseCharacter&> OnTurnedToStoneEvent;
    // A tap on the stone: the taps made so far in this pose, and the taps it needs.
    engine::Signal<BaseCharacter&, int32_t, int32_t> OnStoneTappedEvent;
    // The stone pose ends: raised just before the racer's stone flag clears and it runs again.
    engine::Signal<BaseCharacter&> OnFreedEvent;
    // A crate push starts.
    engine::Signal<BaseCharacter&, Pushable&> OnPushStartedEvent;
    // A punch landed on this racer (the first); the second is the attacker.
    engine::Signal<BaseCharacter&, BaseCharacter&> OnHitEvent;

    // The racer's trigger volume; switched off when the racer finishes.
    engine::Handle<engine::Collider> triggerCollider;

protected:
    // Shown in the ranking; computer racers replace it in SetName.
    std::string characterName = "YOU";

private:
    // Shown above the racer while it leads.
    engine::Handle<engine::GameObject> crownObject;

protected:
    // Found on the racer's own object by Initialize when the scene leaves them unset.
    engine::Handle<engine::RigidBody> body;
    engine::Handle<engine::Animator> animator;
    // A move request longer than this counts as moving.
    float movementThreshold = 0.1f;
    // Step length for a request of length 1 (world units per physics step), and the same while pushing.
    float regularMovementSpeed = 0.02f;
    float pushingMovementSpeed = 0.01f;
    // Transition length of the racer's cross-fades, as a fraction of the current state's length.
    float animationCrossFadeDuration = 0.1f;
    // The idle state was requested last: a run request cross-fades to "Running" only while this is set.
    bool isIdle = true;
    // The last move request exceeded movementThreshold; the flag the watcher judges by.
    bool isMobile = false;
    bool hasTurnedToStone = false;
    // Caught by the watcher, verdict pending.
    bool hasBeenDetected = false;
    bool isPushing = false;
    engine::Handle<Pushable> targetPushable;
    // Least cosine between the racer's facing and the direction to its pushable.
    float pushableBreakSight = 0.9f;
    // Greatest distance to the pushable (world units).
    float pushableBreakDistance = 1.7f;
    bool isGettingHit = false;

public:
    // Crossed the finish in this race; read by the race manager.
    bool didFinish = false;

protected:
    // How the knock-back this racer receives is applied, and its strength.
    engine::ForceMode forceMode = engine::ForceMode::Impulse;
    float forceMultiplier = 1.5f;
    // An attacker lands a punch only when the cosine between its facing and the victim exceeds this.
    float minPunchSight = 0.1f;

private:
    // The end-of-race turn towards the camera (s) and its curve.
    float turnToCameraDuration = 0.5f;
    engine::TweenEase turnToCameraEase = engine::TweenEase::Linear;
    // The racer's renderers with their normal and stone material sets.
    std::vector<MeshMaterialData> meshMaterialData;

protected:
    // The animation states the racer's controller must have.
    static constexpr std::string_view idleAnimationName = "Idle";
    static constexpr std::string_view runAnimationName = "Running";
    static constexpr std::string_view happyAnimationName = "Cheering";
    static constexpr std::string_view sadAnimationName = "SadIdle";
    static constexpr std::string_view punchAnimationName = "Punch";
    static constexpr std::string_view pushAnimationName = "Pushing";
    static constexpr std::string_view stonePoseAnimationName = "StonePose";
    static constexpr std::string_view getHitAnimationName = "GetHit";

public:
    BaseCharacter();
    ~BaseCharacter() override = default;

    void Reflect(engine::FieldVisitor& visitor) override;

    // --- Read-only properties. ---
    bool IsMobile() const { return isMobile; }
    bool HasTurnedToStone() const { return hasTurnedToStone; }
    const std::string& CharacterName() const { return characterName; }
    // The state flags the inspector shows read-only.
    bool IsIdle() const { return isIdle; }
    bool HasBeenDetected() const { return hasBeenDetected; }
    bool IsPushing() const { return isPushing; }
    bool IsGettingHit() const { return isGettingHit; }
    Pushable* TargetPushable() const { return targetPushable.Get(); }
    // The racer the person holding the phone controls: it feels every contact with another racer.
    virtual bool IsPlayer() const { return false; }
    // The racer's renderers with their material sets; the first is the body that carries its colour.
    const std::vector<MeshMaterialData>& MeshMaterials() const { return meshMaterialData; }

    // --- Virtual operations, in slot order. ---
    // Before the first frame; the base does nothing.
    virtual void SetName() {}
    // Finds the body and animator when unset, and plays "Idle".
    virtual void Initialize();

protected:
    // One move request per physics step.
    virtual void Move(const glm::vec3& direction);
    virtual void MoveToDirection(const glm::vec3& direction);

public:
    // Race start: clears didFinish, Initialize, starts "MovementRoutine".
    virtual void OnLevelStart();
    // Race decided: stops every routine, then calls `onRotationComplete` at once.
    virtual void OnLevelComplete(std::function<void()> onRotationComplete = {});
    virtual void PlayHappyAnimation();
    virtual void PlayPunchAnimation();
    virtual void PlaySadAnimation();

protected:
    // Finish, pushable, and racer contacts, each tested by the other collider's tag.
    void OnTriggerContact(engine::Component& otherCollider) override;

public:
    // Runs on the racer that is struck; `other` is the attacker.
    virtual void ReceiveHitFromOther(BaseCharacter& other);

protected:
    virtual void OnHitFinish();

public:
    // The watcher saw the racer moving: after `effectTime` seconds it turns to stone if still moving.
    virtual void TurnIntoStone(float effectTime);

protected:
    virtual void OnDetectedByLooker() {}
    virtual engine::Routine StoneDetectionRoutine(float effectTime);
    virtual engine::Routine StonePoseRoutine() = 0;
    virtual engine::Routine MovementRoutine() = 0;

    // --- Non-virtual operations. ---
    engine::Routine ReceiveHitRoutine();
    bool IsPushableInSight(const Pushable* pushable) const;
    bool IsPushableInRange(const Pushable* pushable) const;
    // Lets go of a pushable that is out of sight or range, or when the racer has turned to stone.
    void ValidatePushable();

public:
    void SetCrownVisibility(bool isVisible);
    // Turns to face the game camera over turnToCameraDuration, then calls `onRotationComplete`.
    void TurnToCamera(std::function<void()> onRotationComplete = {});
    void SetDefaultMaterials();
    void SetStoneMaterials();

    void OnStart() override;

protected:
    // Move with the run fade allowed or held back (a computer racer holds it while it recovers).
    void MoveStep(const glm::vec3& direction, bool mayStartRunning);
    // Animation steps skip quietly without an animator.
    void CrossFade(std::string_view state, float transition);
    void Play(std::string_view state);
    // Length of the controller's clip of that name (s), 0 without one.
    float ClipLength(std::string_view clipName) const;
    // Plays a haptic pulse through the platform services, when there are any.
    void PlayHaptic(engine::HapticImpact impact) const;
    // Zero velocity and angular velocity: ends any knock-back.
    void StopMotion();

private:
    float MinPunchSight() const { return minPunchSight; }
    engine::Routine PunchRoutine();
    void OnHitPushable(Pushable* pushable);
    void DetachTargetPushable();
    // The facing of the last move's direction: a racer keeps its heading for many steps.
    glm::quat FacingOf(const glm::vec3& direction);
    glm::vec3 facingDirection{0.0f};
    glm::quat facingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasFacing = false;
};

}  // namespace game
