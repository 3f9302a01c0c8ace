#pragma once
// The racer the person holding the phone controls: it runs while a finger is down on the joystick and
// stands the moment the finger lifts; turned to stone, it breaks free after a number of taps anywhere on
// the screen while the BreakStone panel shows progress; at the end of a race it turns to face the camera
// before cheering or slumping. It lives in the scene, outside the level templates.
//
// Call-order rules: StonePoseRoutine's first part, up to its first wait, runs inside the call that
// starts it, and its tap test already runs in that frame, so a tap in the very frame the racer turns to
// stone counts. The last tap ends the pose on the following frame.

#include <cstdint>
#include <functional>

#include "core_extensions/ranges/float_range.h"
#include "core_extensions/ranges/vector2_range.h"
#include "engine/core/signal.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/racers/base_character.h"

namespace game {

class Player : public BaseCharacter {
    ENGINE_COMPONENT("Player")
public:
    static constexpr std::string_view kReloadUIRoutine = "ReloadUIRoutine";

    // The control the player drags.
    engine::Handle<engine::Joystick> joystick;

private:
    // A finger is down on the joystick.
    bool hasInput = false;
    // Taps needed to break out of the stone pose.
    int32_t stoneBreakTapAmount = 10;
    // The tap hint that jumps around the screen during the stone pose.
    engine::Handle<engine::RectTransform> reloadTapTransform;
    // Time between two jumps of the tap hint (s), drawn anew for every jump.
    CoreExtensions::FloatRange animationDelay;
    // Played at every tap.
    engine::Handle<engine::ParticleSystem> stoneBreakParticle;
    // Optional: the element the tap hint jumps about in (its parent, anchored at its lower-left corner),
    // so the hint stays by the progress ring; unset, it jumps about the whole canvas.
    engine::Handle<engine::RectTransform> reloadTapArea;
    // Where the tap hint may be placed (canvas units); computed before the first frame.
    CoreExtensions::Vector2Range screenLimits;
    bool hasScreenLimits = false;
    // The progress display of the stone pose and its fill image.
    engine::Handle<engine::Image> stonePoseBreakProgressImage;
    engine::Handle<engine::Image> stonePoseBreakProgressImageFill;
    // Yaw offset of each tap's wiggle (degrees).
    float stoneBreakRotationAngle = 4.0f;

public:
    Player();
    ~Player() override = default;

    void Reflect(engine::FieldVisitor& visitor) override;

    bool HasInput() const { return hasInput; }
    const CoreExtensions::Vector2Range& ScreenLimits() const { return screenLimits; }
    bool HasScreenLimits() const { return hasScreenLimits; }
    bool IsPlayer() const override { return true; }

    // Resets the joystick, runs the racer's race start, then listens to the joystick.
    void OnLevelStart() override;
    // Turns to the camera (the turn's end calls `onRotationComplete`), stops the routines, stops listening.
    void OnLevelComplete(std::function<void()> onRotationComplete = {}) override;

    // Attach / detach the finger listeners to the joystick's notifications.
    void Subscribe();
    void UnSubscribe();
    // After a level copy was placed: back to the spawn point, idle, joystick shown, normal look.
    void OnLevelReset();

    // Before the first frame the player computes its screen limits instead of taking a name.
    void OnStart() override;
    void OnDestroyed() override;

protected:
    engine::Routine StonePoseRoutine() override;
    engine::Routine MovementRoutine() override;

private:
    void OnPointerUp();
    void OnPointerDown();
    void UpdateStoneUI(int32_t requiredTaps);
    engine::Routine ReloadUIRoutine();
    void CalculateScreenLimits();

    engine::ListenerToken pointerDownToken;
    engine::ListenerToken pointerUpToken;
    // The joystick the tokens were added to, so they are removed from the same one.
    engine::Handle<engine::Joystick> subscribedJoystick;
};

}  // namespace game
