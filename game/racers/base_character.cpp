/*
 * Runs what racers share: moving, pushing crates, trading punches, turning to stone and finishing.
 * A movement routine feeds directions to Move and MoveStep, which pick the animation and move the
 * body, while trigger contacts start pushes, hits and the finish. TurnIntoStone strikes a racer,
 * and a delayed routine then decides from isMobile whether it becomes stone. The flags tie these
 * paths together: isMobile tells whether the last request moved the racer, and isIdle decides
 * which fade MoveStep issues next, so code that interrupts an animation sets isIdle to make the
 * next step restore the right one.
 */
#include "game/racers/base_character.h"

#include <cstring>
#include <utility>

#include "core_extensions/extensions/animator_extensions.h"
#include "engine/core/field_hints.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"
#include "game/racers/detail/racer_math.h"
#include "game/racers/pushable.h"
#include "game/racers/racer_links.h"
#include "game/racers/racer_of.h"
#include "game/racers/read_only_attribute.h"

namespace game {

BaseCharacter::BaseCharacter() {
    // Bound through `this`, so each name reaches the kind's own override.
    RegisterRoutine(kMovementRoutine, &BaseCharacter::MovementRoutine);
    RegisterRoutine(kPunchRoutine, &BaseCharacter::PunchRoutine);
    RegisterRoutine(kReceiveHitRoutine, &BaseCharacter::ReceiveHitRoutine);
    RegisterRoutine(kStoneDetectionRoutine, &BaseCharacter::StoneDetectionRoutine);
    RegisterRoutine(kStonePoseRoutine, &BaseCharacter::StonePoseRoutine);

    // Each lambda calls its member when the operation runs, so virtual ones reach the kind's own
    // override.
    RegisterOperation("OnLevelStart", std::function<void()>([this] { OnLevelStart(); }));
    RegisterOperation("OnLevelComplete", std::function<void()>([this] { OnLevelComplete(); }));
    RegisterOperation("PlayHappyAnimation", std::function<void()>([this] { PlayHappyAnimation(); }));
    RegisterOperation("PlayPunchAnimation", std::function<void()>([this] { PlayPunchAnimation(); }));
    RegisterOperation("PlaySadAnimation", std::function<void()>([this] { PlaySadAnimation(); }));
    RegisterOperation("TurnIntoStone",
                      std::function<void(float)>([this](float effectTime) { TurnIntoStone(effectTime); }));
    RegisterOperation("SetDefaultMaterials", std::function<void()>([this] { SetDefaultMaterials(); }));
    RegisterOperation("SetStoneMaterials", std::function<void()>([this] { SetStoneMaterials(); }));

    // The layers above listen from the start.
    RacerLinks::Connect(*this);
}

void BaseCharacter::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("triggerCollider", triggerCollider);
    visitor.Field("characterName", characterName);
    visitor.Field("crownObject", crownObject);
    visitor.Field("body", body);
    visitor.Field("animator", animator);
    visitor.Field("movementThreshold", movementThreshold);
    visitor.Field("regularMovementSpeed", regularMovementSpeed);
    visitor.Field("pushingMovementSpeed", pushingMovementSpeed);
    visitor.Field("animationCrossFadeDuration", animationCrossFadeDuration);
    visitor.Field("isIdle", isIdle, ::ReadOnlyAttribute());
    visitor.Field("isMobile", isMobile, ::ReadOnlyAttribute());
    visitor.Field("hasTurnedToStone", hasTurnedToStone, ::ReadOnlyAttribute());
    visitor.Field("hasBeenDetected", hasBeenDetected, ::ReadOnlyAttribute());
    visitor.Field("isPushing", isPushing);
    visitor.Field("targetPushable", targetPushable);
    visitor.Field("pushableBreakSight", pushableBreakSight, engine::RangeAttribute(-1.0f, 1.0f),
                  engine::TooltipAttribute("Least cosine between the facing and the way to the crate"));
    visitor.Field("pushableBreakDistance", pushableBreakDistance);
    visitor.Field("isGettingHit", isGettingHit, ::ReadOnlyAttribute());
    visitor.Field("forceMode", forceMode);
    visitor.Field("forceMultiplier", forceMultiplier);
    visitor.Field("minPunchSight", minPunchSight, engine::RangeAttribute(-1.0f, 1.0f),
                  engine::TooltipAttribute("A punch lands above this cosine between facing and victim"));
    visitor.Field("turnToCameraDuration", turnToCameraDuration);
    visitor.Field("turnToCameraEase", turnToCameraEase);
    visitor.Field("meshMaterialData", meshMaterialData);
}

void BaseCharacter::OnStart() {
    SetName();
}

// --- Start-up and moving. ---

void BaseCharacter::Initialize() {
    // Looks up only what is still unset, so an assigned body or animator is kept, and running this
    // again at each level start does no harm.
    if (!body)
        body.Reset(GetGameObject().GetComponent<engine::RigidBody>());
    if (!animator)
        animator.Reset(GetGameObject().GetComponent<engine::Animator>());
    if (animator)
        animator->Play(idleAnimationName);
}

void BaseCharacter::OnLevelStart() {
    // Cleared first, because a racer marked as finished ignores hits and strikes. Initialize must
    // come before the movement routine: AI takes its facing as the heading there, and the
    // routine's first decision reads it.
    didFinish = false;
    Initialize();
    StartRoutine(kMovementRoutine);
}

void BaseCharacter::Move(const glm::vec3& direction) {
    MoveStep(direction, true);
}

// Handles one movement request. With mayStartRunning false the racer still moves, but isIdle stays
// true, so a later request can issue the run fade.
void BaseCharacter::MoveStep(const glm::vec3& direction, bool mayStartRunning) {
    if (!body)
        return;
    ValidatePushable();
    // Squared lengths are compared to spare a square root. With a threshold of 0.1, a direction of
    // length 0.05 gives 0.0025 against 0.01 and counts as standing.
    if (glm::dot(direction, direction) <= movementThreshold * movementThreshold) {
        if (!isIdle) {
            isIdle = true;
            // A fixed, short fade: standing still must read at once, whatever the racer's other fades are.
            CrossFade(idleAnimationName, 0.1f);
        }
        // StoneDetectionRoutine reads this flag, so standing still is what spares a struck racer.
        isMobile = false;
        return;
    }
    // A hit or a push delays only the fade, not the movement below. As isIdle stays true
    // meanwhile, the run fade follows at the first step after they end.
    if (isIdle && !isGettingHit && !isPushing && mayStartRunning) {
        isIdle = false;
        CrossFade(runAnimationName, animationCrossFadeDuration);
    }
    isMobile = true;
    MoveToDirection(direction);
}

void BaseCharacter::MoveToDirection(const glm::vec3& direction) {
    const float speed = isPushing && targetPushable ? pushingMovementSpeed : regularMovementSpeed;
    // Speed is a distance per call, not per second, and the direction's length scales it: length
    // 0.5 at speed 0.1 moves 0.05. The caller must therefore pace the calls, as AI does by waiting
    // for a physics step.
    body->MovePosition(body->Position() + direction * speed);
    body->MoveRotation(FacingOf(direction));
    if (Pushable* pushable = targetPushable.Get()) {
        // Crates only ever slide along the track, away from the racer, whichever way the racer turns.
        const float dz = pushable->GetTransform().Position().z - GetTransform().Position().z;
        // A crate at z 12 with the racer at z 10 gives dz 2 and the direction (0, 0, 1).
        const glm::vec3 pushDirection = detail::SafeNormalize({0.0f, 0.0f, dz});
        // The racer's own step length, so that crate and racer cover the same distance even when
        // the direction is not of unit length.
        pushable->Move(pushDirection, speed * glm::length(direction));
    }
}

// Keeps the last rotation, so a heading held over many steps is computed once. hasFacing covers
// the first call, when there is nothing to compare with.
glm::quat BaseCharacter::FacingOf(const glm::vec3& direction) {
    // Compared bit for bit: a zero's sign or a NaN must not pass for the direction before.
    if (!hasFacing || std::memcmp(&direction, &facingDirection, sizeof direction) != 0) {
        facingDirection = direction;
        facingRotation = engine::LookRotation(direction, engine::kUp);
        hasFacing = true;
    }
    return facingRotation;
}

// --- Contacts, pushing and punches. ---

void BaseCharacter::OnTriggerContact(engine::Component& otherCollider) {
    engine::GameObject& other = otherCollider.GetGameObject();
    if (other.CompareTag("Finish"))
        OnHitFinish();
    if (other.CompareTag("Pushable"))
        OnHitPushable(other.GetComponent<Pushable>());
    // The touched racer takes the hit and this one is the puncher. Should both be the same racer,
    // ReceiveHitFromOther drops the contact.
    if (BaseCharacter* racer = RacerOf(other))
        racer->ReceiveHitFromOther(*this);
}

void BaseCharacter::OnHitPushable(Pushable* pushable) {
    if (pushable == nullptr || isPushing || hasTurnedToStone)
        return;
    // The same tests that ValidatePushable repeats at each step; a crate taken without passing
    // them would be let go at the next step.
    if (!IsPushableInSight(pushable) || !IsPushableInRange(pushable))
        return;
    targetPushable.Reset(pushable);
    pushable->OnAttach(*this);
    isPushing = true;
    CrossFade(pushAnimationName, animationCrossFadeDuration);
    OnPushStartedEvent.Invoke(*this, *pushable);
}

bool BaseCharacter::IsPushableInSight(const Pushable* pushable) const {
    if (pushable == nullptr || !pushable->IsAlive())
        return false;
    const glm::vec3 toPushable =
        detail::SafeNormalize(engine::Flat(pushable->GetTransform().Position() - GetTransform().Position()));
    // With pushableBreakSight at 0.5, a crate up to 60 degrees off the facing passes, as the
    // cosine of 60 degrees is 0.5.
    return glm::dot(toPushable, GetTransform().Forward()) >= pushableBreakSight;
}

bool BaseCharacter::IsPushableInRange(const Pushable* pushable) const {
    if (pushable == nullptr || !pushable->IsAlive())
        return false;
    return glm::distance(GetTransform().Position(), pushable->GetTransform().Position()) <=
           pushableBreakDistance;
}

// Runs at the start of each MoveStep, before the speed is chosen, so a racer that loses its crate
// is back at regular speed in that same step.
void BaseCharacter::ValidatePushable() {
    Pushable* pushable = targetPushable.Get();
    if (pushable == nullptr) {
        // The crate went with its level copy while the racer held it: let go, or the racer could never
        // run or push again.
        if (isPushing) {
            isPushing = false;
            isIdle = isMobile;
        }
        return;
    }
    if (IsPushableInRange(pushable) && IsPushableInSight(pushable) && !hasTurnedToStone)
        return;
    pushable->OnDetach();
    targetPushable.Reset();
    isPushing = false;
    // The next request then issues the fade that matches it: "Running" when moving, "Idle" when standing.
    isIdle = isMobile;
}

// Unlike ValidatePushable, this leaves isIdle alone and so asks for no run or idle fade;
// StoneDetectionRoutine fades into the stone pose right afterwards.
void BaseCharacter::DetachTargetPushable() {
    isPushing = false;
    if (Pushable* pushable = targetPushable.Get()) {
        pushable->OnDetach();
        targetPushable.Reset();
    }
}

void BaseCharacter::ReceiveHitFromOther(BaseCharacter& other) {
    // A racer in stone neither takes nor deals blows, and one that has finished can no longer be
    // hit.
    if (hasTurnedToStone || didFinish || other.hasTurnedToStone || &other == this)
        return;
    // The player feels every contact, whether or not a blow lands.
    if (other.IsPlayer())
        PlayHaptic(engine::HapticImpact::Medium);
    const glm::vec3 away =
        detail::SafeNormalize(engine::Flat(GetTransform().Position() - other.GetTransform().Position()));
    // Compares the way from puncher to victim with the puncher's facing. With a limit of 0.5, a
    // victim straight ahead gives 1 and is hit; one directly beside gives 0 and is not.
    if (glm::dot(away, other.GetTransform().Forward()) <= other.MinPunchSight())
        return;
    // The punch routine runs on the other racer and the hit routine on this one, so each keeps its
    // own animation state.
    other.PlayPunchAnimation();
    StartRoutine(kReceiveHitRoutine);
    if (body)
        body->AddForce(away * forceMultiplier, forceMode);
    OnHitEvent.Invoke(*this, other);
}

void BaseCharacter::PlayPunchAnimation() {
    if (animator)
        StartRoutine(kPunchRoutine);
}

engine::Routine BaseCharacter::PunchRoutine() {
    Play(punchAnimationName);
    co_await engine::Wait::Seconds(ClipLength(punchAnimationName) / 2.0f);
    // Set to the opposite of the truth on purpose: a moving racer gets isIdle true and fades to
    // running at its next step, while a standing one gets false and fades to idle. Otherwise
    // MoveStep would see no change and issue no fade.
    isIdle = isMobile;
}

engine::Routine BaseCharacter::ReceiveHitRoutine() {
    isGettingHit = true;
    CrossFade(getHitAnimationName, animationCrossFadeDuration);
    // Half the clip is enough: a 0.8 second clip holds the racer for 0.4 seconds. Without an
    // animator the length is 0.
    co_await engine::Wait::Seconds(ClipLength(getHitAnimationName) / 2.0f);
    // isMobile is read after the wait, so the fade fits what the racer does now. As that fade is
    // issued here, isIdle takes its true value, unlike in PunchRoutine.
    isIdle = !isMobile;
    CrossFade(isMobile ? runAnimationName : idleAnimationName, animationCrossFadeDuration);
    isGettingHit = false;
}

// --- Finish and stone. ---

void BaseCharacter::OnHitFinish() {
    // Further contacts with the finish are ignored, so OnFinishedEvent fires once until
    // OnLevelStart clears the flag.
    if (didFinish)
        return;
    didFinish = true;
    if (triggerCollider)
        triggerCollider->SetEnabled(false);
    // Comes before the body is stilled, so the movement routine cannot push the racer on, and a
    // pending stone detection ends here too.
    StopAllRoutines();
    if (engine::RigidBody* racerBody = body.Get()) {
        racerBody->SetVelocity(glm::vec3(0.0f));
        racerBody->SetAngularVelocity(glm::vec3(0.0f));
        // Keeps only the turn about the vertical axis, so a tilted racer ends upright: angles (20,
        // 90, 5) become (0, 90, 0).
        racerBody->SetRotation(engine::QuaternionFromEuler({0.0f, GetTransform().EulerAngles().y, 0.0f}));
    }
    CrossFade(idleAnimationName, animationCrossFadeDuration);
    SetDefaultMaterials();
    OnFinishedEvent.Invoke(*this);
}

void BaseCharacter::TurnIntoStone(float effectTime) {
    // hasBeenDetected blocks a second strike while the first is still waiting for its outcome.
    if (hasTurnedToStone || hasBeenDetected || didFinish)
        return;
    hasBeenDetected = true;
    OnStruckEvent.Invoke(*this);
    // Comes before the detection routine so the racer can react: an AI that stops in time clears
    // isMobile here and is spared if it still stands when effectTime has passed.
    OnDetectedByLooker();
    StartRoutine(kStoneDetectionRoutine, effectTime);
}

engine::Routine BaseCharacter::StoneDetectionRoutine(float effectTime) {
    co_await engine::Wait::Seconds(effectTime);
    // Only the state after the wait counts. A racer that ran when struck but stands by now is
    // spared; one that has started to move is not.
    if (!isMobile || didFinish) {
        hasTurnedToStone = false;
    } else {
        StopRoutine(kReceiveHitRoutine);
        // The cut-off hit reaction cannot clear its own flag; left set, it would keep the racer from ever
        // fading back into its run after the stone pose.
        isGettingHit = false;
        DetachTargetPushable();
        // Set before the pose routine starts, because AI's version raises OnTurnedToStoneEvent in
        // its first step and listeners should find the racer already stone.
        hasTurnedToStone = true;
        CrossFade(stonePoseAnimationName, animationCrossFadeDuration);
        StartRoutine(kStonePoseRoutine);
    }
    // Cleared for both outcomes, so a later look can strike again; while the racer is stone,
    // hasTurnedToStone keeps strikes out.
    hasBeenDetected = false;
}

// --- End of race. ---

void BaseCharacter::OnLevelComplete(std::function<void()> onRotationComplete) {
    // There is no turn in this version: with the routines stopped, the callback runs at once.
    StopAllRoutines();
    if (onRotationComplete)
        onRotationComplete();
}

void BaseCharacter::PlayHappyAnimation() {
    if (animator)
        animator->Play(happyAnimationName);
}

void BaseCharacter::PlaySadAnimation() {
    // A racer in the stone pose keeps it.
    if (animator && !hasTurnedToStone)
        animator->Play(sadAnimationName);
}

// The callback runs with or without a camera, so a reaction chained to it is not lost: at once
// when there is none, otherwise when the turn completes.
void BaseCharacter::TurnToCamera(std::function<void()> onRotationComplete) {
    const auto gameCamera = RacerLinks::Answers().gameCamera;
    engine::Camera* camera = gameCamera != nullptr ? gameCamera() : nullptr;
    if (camera == nullptr) {
        // Nothing to turn to; the reaction still plays.
        if (onRotationComplete)
            onRotationComplete();
        return;
    }
    const glm::vec3 toCamera =
        detail::SafeNormalize(engine::Flat(camera->GetTransform().Position() - GetTransform().Position()));
    engine::Tween turn = engine::TweenRotation(GetTransform(), engine::LookRotation(toCamera, engine::kUp),
                                               turnToCameraDuration)
                             .SetEase(turnToCameraEase);
    if (onRotationComplete)
        turn.OnComplete(std::move(onRotationComplete));
}

// --- Look. ---

void BaseCharacter::SetCrownVisibility(bool isVisible) {
    if (crownObject)
        crownObject->SetActive(isVisible);
}

void BaseCharacter::SetDefaultMaterials() {
    for (const MeshMaterialData& entry : meshMaterialData)
        entry.SetDefault();
}

void BaseCharacter::SetStoneMaterials() {
    for (const MeshMaterialData& entry : meshMaterialData)
        entry.SetStone();
}

// --- Helpers. ---

void BaseCharacter::CrossFade(std::string_view state, float transition) {
    if (animator)
        animator->CrossFade(state, transition);
}

void BaseCharacter::Play(std::string_view state) {
    if (animator)
        animator->Play(state);
}

float BaseCharacter::ClipLength(std::string_view clipName) const {
    return animator ? CoreExtensions::AnimatorExtensions::Duration(animator, clipName) : 0.0f;
}

void BaseCharacter::PlayHaptic(engine::HapticImpact impact) const {
    // Without platform services the haptic is simply left out.
    if (auto* services = GetRuntime().GetSystem<engine::PlatformServices>())
        services->GetHaptics().PlayImpact(impact);
}

// Clears leftover speed, such as the force of a blow, but not steps made through MovePosition; AI
// therefore stops its movement routine before calling this.
void BaseCharacter::StopMotion() {
    if (engine::RigidBody* racerBody = body.Get()) {
        racerBody->SetVelocity(glm::vec3(0.0f));
        racerBody->SetAngularVelocity(glm::vec3(0.0f));
    }
}

}  // namespace game
