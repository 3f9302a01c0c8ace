// Worked example: a component that starts a routine and reacts to a signal.
//
// A pressure plate raises a signal when something steps on it; a door listens to that signal and, each
// time it hears it, runs its open-wait-close routine. Read it top to bottom: the two components, then
// the tests that drive them frame by frame on a headless runtime, as every test of the game does.
//
// What it shows:
// - a signal (engine::Signal) raised by one component and heard by another, the listener added when the
//   door starts and removed when it goes, so nothing calls a destroyed door;
// - a routine registered by name in the constructor, started and stopped by that name, waiting on game
//   seconds and on frames (co_await Wait::...);
// - a reference to another component kept as a Handle, tested for presence before use.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"

namespace example {

// Tells whoever listens that it was stepped on. In the game this would be a trigger contact; here a
// call, so the example needs no physics.
class PressurePlate : public engine::Component {
    ENGINE_COMPONENT("PressurePlate")
public:
    engine::Signal<> OnPressed;

    void StepOn() { OnPressed.Invoke(); }
};

// Rises by `openHeight` over `openSeconds` when its plate is pressed, stays open `holdSeconds`, and goes
// down again. A press while it moves starts the whole routine over from where the door stands.
class Door : public engine::Component {
    ENGINE_COMPONENT("Door")
public:
    static constexpr const char* kOpenRoutine = "OpenRoutine";

    engine::Handle<PressurePlate> plate;
    float openHeight = 3.0f;
    float openSeconds = 0.5f;
    float holdSeconds = 1.0f;

    Door() {
        // Registered once, by name: StartRoutine(kOpenRoutine) makes a fresh instance each time.
        RegisterRoutine(kOpenRoutine, [this] { return OpenRoutine(); });
    }

    void OnStart() override {
        // An unset plate is skipped silently, as game code does with references a level may leave out.
        if (plate)
            pressedListener = plate->OnPressed.Add([this] { OnPlatePressed(); });
    }
    void OnDestroyed() override {
        if (plate)
            plate->OnPressed.Remove(pressedListener);
    }

    bool IsMoving() const { return IsRoutineRunning(kOpenRoutine); }

private:
    void OnPlatePressed() {
        StopRoutine(kOpenRoutine);
        StartRoutine(kOpenRoutine);
    }

    // Each leg eases from where the door stands, so a press half-way never makes it jump.
    engine::Routine OpenRoutine() {
        const float closedFrom = Height();
        for (float elapsed = 0.0f; elapsed < openSeconds;) {
            co_await engine::Wait::NextFrame();
            elapsed += engine::Time::DeltaTime();
            SetHeight(std::lerp(closedFrom, openHeight, std::min(elapsed / openSeconds, 1.0f)));
        }
        co_await engine::Wait::Seconds(holdSeconds);
        for (float elapsed = 0.0f; elapsed < openSeconds;) {
            co_await engine::Wait::NextFrame();
            elapsed += engine::Time::DeltaTime();
            SetHeight(std::lerp(openHeight, 0.0f, std::min(elapsed / openSeconds, 1.0f)));
        }
    }

    float Height() const { return GetTransform().LocalPosition().y; }
    void SetHeight(float height) {
        glm::vec3 position = GetTransform().LocalPosition();
        position.y = height;
        GetTransform().SetLocalPosition(position);
    }

    engine::ListenerToken pressedListener;
};

// A door and its plate in a fresh runtime of their own.
class DoorExample : public ::testing::Test {
protected:
    engine::Harness harness;
    PressurePlate* plate = harness.GetScene().CreateObject("Plate").AddComponent<PressurePlate>();
    Door* door = MakeDoor();

    Door* MakeDoor() {
        Door* made = harness.GetScene().CreateObject("Door").AddComponent<Door>();
        made->plate = plate;
        return made;
    }
    float Height() const { return door->GetTransform().LocalPosition().y; }
};

TEST_F(DoorExample, APressOpensTheDoorHoldsItAndClosesIt) {
    harness.Advance();  // the door's OnStart runs in its first frame and starts listening
    EXPECT_FALSE(door->IsMoving());

    plate->StepOn();
    EXPECT_TRUE(door->IsMoving()) << "the listener ran inside StepOn and started the routine";
    harness.AdvanceSeconds(0.55f);
    EXPECT_FLOAT_EQ(Height(), 3.0f) << "fully open after openSeconds";
    harness.AdvanceSeconds(0.85f);
    EXPECT_FLOAT_EQ(Height(), 3.0f) << "still held open";
    harness.AdvanceSeconds(0.7f);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FALSE(door->IsMoving());
}

TEST_F(DoorExample, APressWhileClosingOpensItAgainFromWhereItStands) {
    harness.Advance();
    plate->StepOn();
    harness.AdvanceSeconds(1.75f);  // half-way down
    const float halfWay = Height();
    ASSERT_GT(halfWay, 0.5f);
    ASSERT_LT(halfWay, 2.5f);

    plate->StepOn();
    harness.Advance();
    EXPECT_GT(Height(), halfWay) << "going up again, not jumping";
    harness.AdvanceSeconds(0.55f);
    EXPECT_FLOAT_EQ(Height(), 3.0f);
}

TEST_F(DoorExample, AGoneDoorIsNoLongerCalledAndAnUnsetPlateIsSkipped) {
    harness.Advance();
    harness.GetScene().Destroy(&door->GetGameObject());
    harness.Advance();
    EXPECT_EQ(plate->OnPressed.ListenerCount(), 0u) << "the door removed its listener as it went";
    plate->StepOn();  // nothing left to call

    Door* alone = harness.GetScene().CreateObject("Alone").AddComponent<Door>();
    harness.Advance();
    EXPECT_FALSE(alone->IsMoving());
}

}  // namespace example
