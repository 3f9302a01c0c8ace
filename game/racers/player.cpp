/*
 * Drives the racer from joystick notifications and from routines that share its state flags. The
 * finger callbacks only set flags, stop the body and fade the animation, while MovementRoutine
 * polls hasInput and issues one camera-relative move per physics step. StonePoseRoutine stops that
 * routine, counts taps by itself and starts it again at the end. The listeners are attached at
 * race start and removed at race end or destruction, and OnLevelReset puts flags, look and place
 * back for another race.
 */
#include "game/racers/player.h"

#include <utility>

#include "core_extensions/annotations/custom_header_attribute.h"
#include "core_extensions/extensions/particle_system_extensions.h"
#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "game/racers/detail/racer_math.h"
#include "game/racers/racer_links.h"
#include "game/racers/read_only_attribute.h"

namespace game {

using CoreExtensions::TransformExtensions;

Player::Player() {
    // StonePoseRoutine starts and stops this routine by name, so the name has to be registered
    // before the first pose.
    RegisterRoutine(kReloadUIRoutine, &Player::ReloadUIRoutine);
    RegisterOperation("OnLevelReset", std::function<void()>([this] { OnLevelReset(); }));
    RegisterOperation("Subscribe", std::function<void()>([this] { Subscribe(); }));
    RegisterOperation("UnSubscribe", std::function<void()>([this] { UnSubscribe(); }));
}

void Player::Reflect(engine::FieldVisitor& visitor) {
    BaseCharacter::Reflect(visitor);
    visitor.Field("joystick", joystick);
    visitor.Field("hasInput", hasInput, ::ReadOnlyAttribute());
    visitor.Field("stoneBreakTapAmount", stoneBreakTapAmount,
                  CoreExtensions::CustomHeaderAttribute("Stone Pose"));
    visitor.Field("reloadTapTransform", reloadTapTransform);
    visitor.Field("reloadTapArea", reloadTapArea);
    visitor.Field("animationDelay", animationDelay);
    visitor.Field("stoneBreakParticle", stoneBreakParticle);
    visitor.Field("stonePoseBreakProgressImage", stonePoseBreakProgressImage);
    visitor.Field("stonePoseBreakProgressImageFill", stonePoseBreakProgressImageFill);
    visitor.Field("stoneBreakRotationAngle", stoneBreakRotationAngle);
}

void Player::OnStart() {
    // The player keeps its name "YOU"; its start-up is the tap hint's area instead.
    CalculateScreenLimits();
}

void Player::OnDestroyed() {
    // The listeners hold this racer; a joystick that outlives it must not call them.
    UnSubscribe();
}

// Keeps the tap hint a tenth of the size away from each edge: an area of 1000 by 2000 gives 100 to
// 900 across and 200 to 1800 up. With neither an area nor a canvas, hasScreenLimits stays false
// and ReloadUIRoutine leaves the hint where it is.
void Player::CalculateScreenLimits() {
    if (reloadTapArea) {
        const glm::vec2 size = reloadTapArea->Rect().Size();
        screenLimits = CoreExtensions::Vector2Range(size * 0.1f, size * 0.9f);
        hasScreenLimits = true;
        return;
    }
    engine::Canvas* canvas = GetScene().FindFirst<engine::Canvas>();
    if (canvas == nullptr)
        return;
    const glm::vec2 size = canvas->Rect().Size();
    screenLimits = CoreExtensions::Vector2Range(size * 0.1f, size * 0.9f);
    hasScreenLimits = true;
}

// --- Race start and end. ---

void Player::OnLevelStart() {
    // The joystick is let go first because the base call starts MovementRoutine, whose first step
    // already runs inside that call.
    if (joystick)
        joystick->OnPointerUp(nullptr);
    BaseCharacter::OnLevelStart();
    Subscribe();
}

// Does not call the base version, which would run the callback at once instead of when the turn
// ends.
void Player::OnLevelComplete(std::function<void()> onRotationComplete) {
    TurnToCamera(std::move(onRotationComplete));
    StopAllRoutines();
    UnSubscribe();
}

void Player::Subscribe() {
    // A second subscription without an unsubscription in between would call each listener twice.
    UnSubscribe();
    engine::Joystick* control = joystick.Get();
    if (control == nullptr)
        return;
    pointerDownToken = control->OnPointerDownEvent.Add([this] { OnPointerDown(); });
    pointerUpToken = control->OnPointerUpEvent.Add([this] { OnPointerUp(); });
    subscribedJoystick.Reset(control);
}

// Can be called repeatedly: after the first call the handle is empty and nothing is removed twice.
// If the joystick is already gone, only the tokens are cleared.
void Player::UnSubscribe() {
    if (engine::Joystick* control = subscribedJoystick.Get()) {
        control->OnPointerDownEvent.Remove(pointerDownToken);
        control->OnPointerUpEvent.Remove(pointerUpToken);
    }
    subscribedJoystick.Reset();
    pointerDownToken = {};
    pointerUpToken = {};
}

void Player::OnLevelReset() {
    StopAllRoutines();
    isGettingHit = false;
    isIdle = true;
    isMobile = false;
    // Must be cleared before the joystick is released below; while it is set, OnPointerUp returns
    // early and hasInput would keep its old value.
    hasTurnedToStone = false;
    hasBeenDetected = false;
    Play(idleAnimationName);
    if (stonePoseBreakProgressImage)
        TransformExtensions::Hide(*stonePoseBreakProgressImage);
    if (joystick) {
        TransformExtensions::Show(*joystick);
        joystick->OnPointerUp(nullptr);
    }
    // A tween still running on the transform, such as the end-of-race turn, would go on changing
    // the pose set below.
    engine::KillTweensOf(GetTransform());
    const auto spawnPointOfLevel = RacerLinks::Answers().playerSpawnPoint;
    // Without a spawn point the racer stays where it is. Only the position is taken from the
    // point; the rotation is reset to identity.
    if (engine::Transform* spawnPoint = spawnPointOfLevel != nullptr ? spawnPointOfLevel() : nullptr)
        GetTransform().SetPositionAndRotation(spawnPoint->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SetDefaultMaterials();
}

// --- Finger down and up. ---

void Player::OnPointerDown() {
    if (hasTurnedToStone)
        return;
    hasInput = true;
    // The next move request fades to running only while isIdle is set, so each press sets it
    // again. A pushing racer keeps its push animation instead.
    if (!isPushing)
        isIdle = true;
    StopMotion();
    CrossFade(isPushing ? pushAnimationName : idleAnimationName, animationCrossFadeDuration);
}

void Player::OnPointerUp() {
    if (hasTurnedToStone)
        return;
    // Standing from this very moment, for the watcher too.
    hasInput = false;
    isMobile = false;
    StopMotion();
    CrossFade(idleAnimationName, animationCrossFadeDuration);
}

// --- Movement. ---

engine::Routine Player::MovementRoutine() {
    while (true) {
        // No move requests are made while the finger is up, so no request would clear isMobile;
        // that is why OnPointerUp clears it itself.
        if (!hasInput) {
            co_await engine::Wait::NextFrame();
            continue;
        }
        const engine::Joystick* control = joystick.Get();
        const glm::vec3 deflection = control != nullptr
                                         ? glm::vec3(control->Horizontal(), 0.0f, control->Vertical())
                                         : glm::vec3(0.0f);
        // Any deflection runs at full speed; the joystick only chooses the way.
        const auto cameraHeading = RacerLinks::Answers().cameraHeading;
        const glm::quat heading =
            cameraHeading != nullptr ? cameraHeading() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        glm::vec3 direction = heading * deflection;
        // Flattened before normalizing, so a pitched camera neither steers the racer into the
        // ground nor slows it. With a pitch of 60 degrees, a deflection of (0, 0, 0.5) becomes
        // about (0, -0.43, 0.25), then (0, 0, 0.25), and is requested as (0, 0, 1). A zero
        // deflection stays zero.
        direction.y = 0.0f;
        Move(detail::SafeNormalize(direction));
        co_await engine::Wait::NextPhysicsStep();
    }
}

// --- Stone pose. ---

engine::Routine Player::StonePoseRoutine() {
    PlayHaptic(engine::HapticImpact::Heavy);
    SetStoneMaterials();
    StopRoutine(kMovementRoutine);
    if (joystick) {
        // Reaches OnPointerUp, which ignores it: the racer is already stone.
        joystick->OnPointerUp(nullptr);
        TransformExtensions::Hide(*joystick);
    }
    isPushing = false;
    // The first press after the pose sets this again, which works because isPushing is cleared
    // here as well.
    isIdle = false;
    isMobile = false;
    // OnPointerUp ignored the release above, so the flag is cleared by hand; otherwise the
    // restarted MovementRoutine would act as if a finger were still down.
    hasInput = false;
    // The screen shows the break-free panel here.
    OnTurnedToStoneEvent.Invoke(*this);
    StartRoutine(kReloadUIRoutine);
    int32_t remainingTaps = stoneBreakTapAmount;
    const glm::vec3 startAngles = GetTransform().EulerAngles();
    glm::vec3 currentAngles = startAngles;
    UpdateStoneUI(remainingTaps);
    if (stonePoseBreakProgressImage)
        TransformExtensions::Show(*stonePoseBreakProgressImage);

    // The first pass runs in the frame the racer turns to stone, so a tap in that frame counts.
    while (remainingTaps > 0) {
        if (engine::Input::PointerWentDown()) {
            const bool isOdd = remainingTaps % 2 == 1;
            // Each yaw is measured from startAngles, so the wiggle never adds up. With 10 taps and
            // 4 degrees, the first tap (10 left, even) gives +4, the second (9 left, odd) gives
            // -4, and so on.
            currentAngles.y = startAngles.y + (isOdd ? -stoneBreakRotationAngle : stoneBreakRotationAngle);
            TransformExtensions::SetRotation(*this, currentAngles);
            --remainingTaps;
            UpdateStoneUI(remainingTaps);
            CoreExtensions::ParticleSystemExtensions::SafePlay(stoneBreakParticle);
            PlayHaptic(engine::HapticImpact::Light);
            // Sent after the count has dropped: on the third of 10 taps, 7 remain and listeners
            // receive 3 and 10.
            OnStoneTappedEvent.Invoke(*this, stoneBreakTapAmount - remainingTaps, stoneBreakTapAmount);
        }
        // Also needed after a tap, since without the wait the loop would count the same press
        // again within this frame.
        co_await engine::Wait::NextFrame();
    }

    // The screen hides the break-free panel here.
    OnFreedEvent.Invoke(*this);
    StopRoutine(kReloadUIRoutine);
    // Cleared before the joystick returns and movement restarts, because both finger callbacks do
    // nothing while it is set.
    hasTurnedToStone = false;
    if (joystick)
        TransformExtensions::Show(*joystick);
    if (stonePoseBreakProgressImage)
        TransformExtensions::Hide(*stonePoseBreakProgressImage);
    SetDefaultMaterials();
    CrossFade(idleAnimationName, animationCrossFadeDuration);
    StartRoutine(kMovementRoutine);
}

// Turns the taps still needed into a growing fill: 7 left of 10 gives 0.3, and none left gives 1.
void Player::UpdateStoneUI(int32_t requiredTaps) {
    engine::Image* fill = stonePoseBreakProgressImageFill.Get();
    if (fill == nullptr)
        return;
    // A scene that asks for no taps at all shows the display full rather than dividing by zero.
    fill->fillAmount = stoneBreakTapAmount > 0
                           ? 1.0f - static_cast<float>(requiredTaps) / static_cast<float>(stoneBreakTapAmount)
                           : 1.0f;
}

// Never ends by itself; it runs until StonePoseRoutine stops it or all routines are stopped. The
// first jump happens inside the starting call, so the hint is already placed when the pose begins.
engine::Routine Player::ReloadUIRoutine() {
    while (true) {
        if (reloadTapTransform && hasScreenLimits)
            reloadTapTransform->anchoredPosition = screenLimits.Get();
        co_await engine::Wait::Seconds(animationDelay.Get());
    }
}

}  // namespace game
