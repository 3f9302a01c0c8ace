// The player's racer: the joystick as move requests, breaking out of the stone pose by tapping, the
// end-of-race turn to the camera and the reset for the next level.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/racers/player.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

// The joystick is held by a second finger, so that the first one is free to tap the screen: taps count
// the primary pointer.
constexpr int32_t kStickFinger = 1;

// Puts one Player into a loaded scene and drives it through simulated fingers and counted frames,
// then reads back its state, animator, routines, canvas widgets and haptics. Make loads the scene
// and starts the level, Hold works the stick with the second finger, and Tap uses the primary
// pointer. RunIntoStone chains them to reach the stone pose from which the breaking-out tests
// begin. Make has to come first in a test, because the helpers use the scene and the pointers it
// fills.
class PlayerTest : public RacerScene {
protected:
    Player* player = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::Image* fill = nullptr;

    void Make(const nlohmann::json& fields = nlohmann::json::object()) {
        nlohmann::json wired = {{"meshMaterialData",
                                 {{{"renderer", "Player/Body"},
                                   {"defaultMaterials", {"ground"}},
                                   {"stoneMaterials", {"stone"}}}}},
                                {"animationDelay", {{"min", 0.1}, {"max", 0.2}}}};
        // A field passed by a test replaces the whole value under its key. Nothing is merged
        // inside it, so a test that passes its own meshMaterialData loses the stone and ground
        // lists above.
        wired.update(fields);
        nlohmann::json racer = PlayerRacer({0, 0.05f, 0}, wired);
        // The child has to be called Body: the material entry above finds its renderer by the path
        // Player/Body, and BodyLook reads the same one.
        racer["children"] = {
            {{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}, {"materials", {"ground"}}}}}}};
        Load({racer});
        player = Find<Player>("Player");
        joystick = Find<engine::Joystick>("Canvas/Joystick");
        fill = Find<engine::Image>("Canvas/Progress/Fill");
        Steps(1);  // the start-up: screen limits
        player->OnLevelStart();
    }

    // Finger on the joystick and dragged `offset` canvas units from its centre.
    void Hold(glm::vec2 offset) {
        pointer->Down(kJoystickCentre, kStickFinger);
        // A zero offset sends the press alone, with no drag event, which is how a test gets a
        // finger that touches the stick without deflecting it.
        if (offset != glm::vec2(0.0f))
            pointer->DragTo(kJoystickCentre + offset, 1, kStickFinger);
    }
    void Tap() { pointer->Tap(kElsewhere); }

    // Running when the watcher's report comes; steps until the verdict has turned the racer to stone.
    void RunIntoStone() {
        Hold({0, 80});
        player->TurnIntoStone(0.3f);
        // The verdict is awaited instead of assumed to fall on a certain step. Thirty steps of
        // 0.02 s are 0.6 s, twice the 0.3 s passed in, and the cap ends the loop if the racer
        // never turns.
        for (int step = 0; step < 30 && !player->HasTurnedToStone(); ++step)
            Steps(1);
        ASSERT_TRUE(player->HasTurnedToStone());
        pointer->Up(kJoystickCentre, kStickFinger);  // ignored: the racer is already stone
    }

    // Asks for the state in the hierarchy, so an active object under a hidden parent counts as
    // hidden. The path must exist, since the result of Find is used directly.
    bool IsShown(std::string_view path) { return harness.GetScene().Find(path)->ActiveInHierarchy(); }
    std::string BodyLook() {
        return Find<engine::MeshRenderer>("Player/Body")->SharedMaterials().front()->AssetName();
    }
};

// The expected corners follow from a canvas of 1000 by 2000 units with a tenth cut off at each
// side: 100 to 900 across is 800 units, and 200 to 1800 upwards is 1600.
TEST_F(PlayerTest, TheTapHintsAreaIsTheMiddleEightyPercentOfTheCanvas) {
    Make();
    ASSERT_TRUE(player->HasScreenLimits());
    EXPECT_EQ(player->ScreenLimits().min, (glm::vec2{100, 200}));
    EXPECT_EQ(player->ScreenLimits().max, (glm::vec2{900, 1800}));
    EXPECT_EQ(player->CharacterName(), "YOU");
}

// The drag is in canvas units and the yaw in degrees. The heading is the expected world direction
// at unit length, so that multiplying it by 0.02 gives the movement of one step.
struct StickCase {
    const char* name;
    float cameraYaw;
    glm::vec2 drag;
    glm::vec3 heading;
};
// GoogleTest finds this overload by the parameter's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StickCase& stick, std::ostream* out) {
    *out << stick.name;
}

class PlayerStickTest : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

// A camera looking down the track (pitched) or turned about the vertical only.
TEST_P(PlayerStickTest, AnyDeflectionRunsAtFullSpeedAlongTheCamerasHeading) {
    Make();
    // The cases without yaw pitch the camera down by 20 degrees. If the pitch leaked into the
    // heading, the racer would move slower along the ground or gain height, and the distance check
    // would fail.
    harness.GetScene().Find("Camera")->GetTransform().SetRotation(
        engine::QuaternionFromEuler({GetParam().cameraYaw == 0.0f ? 20.0f : 0.0f, GetParam().cameraYaw, 0}));
    Hold(GetParam().drag);
    // Two steps let the request take effect before measuring starts. The average over the next ten
    // would otherwise include steps in which the racer was not yet at speed.
    Steps(2);
    const glm::vec3 from = PositionOf(*player);
    Steps(10);
    const glm::vec3 moved = (PositionOf(*player) - from) / 10.0f;
    EXPECT_NEAR(glm::distance(moved, GetParam().heading * 0.02f), 0.0f, 1e-4f);
    EXPECT_TRUE(player->IsMobile());
}

// A drag of 30 units expects the same 0.02 per step as one of 80, so the deflection sets only the
// direction. With the camera at yaw 90 its forward is +x, which is why an upward drag there runs
// along +x.
INSTANTIATE_TEST_SUITE_P(Sticks, PlayerStickTest,
                         ::testing::Values(StickCase{"UpIsForward", 0.0f, {0, 80}, {0, 0, 1}},
                                           StickCase{"AFractionStillRunsFull", 0.0f, {-30, 0}, {-1, 0, 0}},
                                           StickCase{"TheCameraTurnsTheWay", 90.0f, {0, 60}, {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AFingerDownWithoutDragStandsAndLiftingStopsAtOnce) {
    Make();
    Hold({0, 0});
    // Input and movement are separate here: the touch alone sets HasInput, while IsMobile stays
    // false until the stick is deflected.
    EXPECT_TRUE(player->HasInput());
    Steps(5);
    EXPECT_FALSE(player->IsMobile());
    EXPECT_NEAR(glm::length(PositionOf(*player) - glm::vec3(0, 0.05f, 0)), 0.0f, 1e-4f);

    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, kStickFinger);
    Steps(2);
    ASSERT_TRUE(player->IsMobile());
    // The release alone, before any further step, makes the racer stand for the watcher.
    joystick->OnPointerUp(nullptr);
    EXPECT_FALSE(player->IsMobile());
    EXPECT_FALSE(player->HasInput());
    EXPECT_EQ(FadingTo(*player), "Idle");
    const glm::vec3 at = PositionOf(*player);
    Steps(10);
    // One step at full speed covers 0.02, so the limit of 0.021 admits a single step that was
    // already requested and fails on a second.
    EXPECT_NEAR(glm::distance(PositionOf(*player), at), 0.0f, 0.021f) << "at most the step already asked for";
}

TEST_F(PlayerTest, LiftingTheFingerWithinTheGraceTimeSparesTheRacer) {
    Make();
    Hold({0, 80});
    player->TurnIntoStone(0.3f);
    // Five steps are 0.1 s, well inside the 0.3 s. The twenty steps after the release then carry
    // the race past the moment of the verdict, so a verdict that was still pending would show.
    Steps(5);
    pointer->Up(kJoystickCentre, kStickFinger);
    Steps(20);
    EXPECT_FALSE(player->HasTurnedToStone());
    EXPECT_FALSE(player->HasBeenDetected());
}

TEST_F(PlayerTest, TheStonePoseTakesTheJoystickAwayAndShowsTheBreakFreeDisplay) {
    Make();
    RunIntoStone();
    // The comparison covers the whole list, so a second pulse or one of another strength on
    // turning to stone fails as well.
    EXPECT_EQ(haptics->Pulses(), (std::vector<engine::HapticImpact>{engine::HapticImpact::Heavy}));
    EXPECT_EQ(BodyLook(), "stone");
    EXPECT_FALSE(IsShown("Canvas/Joystick"));
    EXPECT_TRUE(IsShown("Canvas/BreakStone"));
    EXPECT_TRUE(IsShown("Canvas/Progress"));
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    EXPECT_FALSE(player->HasInput());
    EXPECT_FALSE(player->IsMobile());
    EXPECT_FALSE(player->IsRoutineRunning("MovementRoutine"));
    EXPECT_TRUE(player->IsRoutineRunning("ReloadUIRoutine"));
    EXPECT_EQ(FadingTo(*player), "StonePose");

    // Finger notifications are ignored in stone.
    joystick->OnPointerDownEvent.Invoke();
    EXPECT_FALSE(player->HasInput());

    // The tap hint jumps around inside the screen limits.
    auto* hint = Find<engine::RectTransform>("Canvas/TapHint");
    // Only changes of place are recorded. Three entries therefore mean the hint moved at least
    // twice after its first recorded place, and standing still adds nothing however many frames
    // pass.
    std::vector<glm::vec2> places;
    for (int frame = 0; frame < 40; ++frame) {
        Steps(1);
        if (places.empty() || places.back() != hint->anchoredPosition)
            places.push_back(hint->anchoredPosition);
    }
    EXPECT_GE(places.size(), 3u);
    for (const glm::vec2 place : places)
        EXPECT_TRUE(player->ScreenLimits().IsInRangeInclusive(place)) << place.x << ", " << place.y;
}

// Each tap fills a tenth and sets the yaw to the starting yaw plus or minus four degrees, by
// whether the number of taps left before it is even or odd. The angles do not add up: after two
// taps the racer is at minus four, not back at zero.
TEST_F(PlayerTest, TenTapsBreakFreeTurnedFourDegreesAndTheRacerStandsUntilTouchedAgain) {
    Make();
    RunIntoStone();
    const float startYaw = YawOf(*player);
    Tap();
    EXPECT_NEAR(fill->fillAmount, 0.1f, 1e-6f);
    EXPECT_NEAR(YawOf(*player), engine::WrapDegrees(startYaw + 4.0f), 1e-3f) << "ten left, even: plus";
    Tap();
    EXPECT_NEAR(YawOf(*player), engine::WrapDegrees(startYaw - 4.0f), 1e-3f) << "nine left, odd: minus";
    Steps(3);
    EXPECT_NEAR(fill->fillAmount, 0.2f, 1e-6f) << "frames without a tap count nothing";
    // Seven taps, the third to the ninth, bring the fill from 0.2 to 0.9 and leave exactly one to
    // go.
    for (int tap = 3; tap <= 9; ++tap)
        Tap();
    EXPECT_NEAR(fill->fillAmount, 0.9f, 1e-6f);
    Tap();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    EXPECT_TRUE(player->HasTurnedToStone()) << "the last tap ends the pose on the next frame";
    Steps(1);
    EXPECT_FALSE(player->HasTurnedToStone());
    EXPECT_EQ(haptics->Count(engine::HapticImpact::Light), 10u);
    EXPECT_FALSE(IsShown("Canvas/BreakStone"));
    EXPECT_FALSE(IsShown("Canvas/Progress"));
    EXPECT_TRUE(IsShown("Canvas/Joystick"));
    EXPECT_FALSE(player->IsRoutineRunning("ReloadUIRoutine"));
    EXPECT_TRUE(player->IsRoutineRunning("MovementRoutine"));
    EXPECT_EQ(BodyLook(), "ground");
    EXPECT_EQ(FadingTo(*player), "Idle");
    // The tenth tap finds one left, which is odd, so the racer stays turned by minus four degrees.
    // Breaking free does not restore the starting yaw.
    EXPECT_NEAR(YawOf(*player), engine::WrapDegrees(startYaw - 4.0f), 1e-3f);

    const glm::vec3 at = PositionOf(*player);
    // RunIntoStone has lifted the stick finger, so after the pose nothing asks for a move. Twenty
    // steps without drift show that the run from before the stone is not resumed.
    Steps(20);
    EXPECT_FALSE(player->HasInput());
    EXPECT_NEAR(glm::distance(PositionOf(*player), at), 0.0f, 1e-4f);
    Hold({0, 80});
    Steps(5);
    EXPECT_TRUE(player->IsMobile()) << "a new touch on the joystick runs again";
}

TEST_F(PlayerTest, ATapInTheFrameTheRacerTurnsToStoneAlreadyCounts) {
    Make();
    Hold({0, 80});
    player->TurnIntoStone(0.3f);
    // The loop has no step of its own because Tap moves the frames on. A tap falls in each frame
    // up to the turn, yet the fill ends at 0.1: those made before the racer was stone count
    // nothing, and the one in the turning frame counts.
    for (int frame = 0; frame < 30 && !player->HasTurnedToStone(); ++frame)
        Tap();
    ASSERT_TRUE(player->HasTurnedToStone());
    EXPECT_NEAR(fill->fillAmount, 0.1f, 1e-6f);
}

TEST_F(PlayerTest, AnotherTapAmountSetsTheProgressSteps) {
    Make({{"stoneBreakTapAmount", 4}, {"stoneBreakRotationAngle", 10.0}});
    RunIntoStone();
    const float startYaw = YawOf(*player);
    // With four taps each is worth a quarter. The taps left run 4, 3, 2, 1, so the yaw goes plus,
    // minus, plus, minus and ends ten degrees below the start.
    for (const float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Tap();
        EXPECT_NEAR(fill->fillAmount, expected, 1e-6f);
    }
    Steps(1);
    EXPECT_FALSE(player->HasTurnedToStone());
    EXPECT_NEAR(YawOf(*player), engine::WrapDegrees(startYaw - 10.0f), 1e-3f);
}

TEST_F(PlayerTest, AtTheEndTheRacerTurnsToTheCameraBeforeItReacts) {
    Make();
    Hold({0, 80});
    Steps(3);
    int reactions = 0;
    player->OnLevelComplete([this, &reactions] {
        ++reactions;
        player->PlayHappyAnimation();
    });
    EXPECT_FALSE(player->IsRoutineRunning("MovementRoutine"));
    // The two waits bracket the end of the turn: no reaction after 0.25 s, exactly one after 0.55
    // s.
    harness.AdvanceSeconds(0.25f);
    EXPECT_EQ(reactions, 0);
    harness.AdvanceSeconds(0.3f);
    EXPECT_EQ(reactions, 1);
    EXPECT_EQ(Playing(*player), "Cheering");
    // The camera stands behind the start, towards -z.
    const glm::vec3 toCamera = glm::normalize(
        engine::Flat(harness.GetScene().Find("Camera")->GetTransform().Position() - PositionOf(*player)));
    EXPECT_NEAR(glm::dot(player->GetTransform().Forward(), toCamera), 1.0f, 1e-3f);

    // No longer listening to the joystick: lifting the finger does not reach the racer.
    pointer->Up(kJoystickCentre, kStickFinger);
    // HasInput is still true from the earlier Hold. The release would have cleared it, so the
    // stale value is the proof that the racer has stopped listening.
    EXPECT_TRUE(player->HasInput());
    EXPECT_EQ(Playing(*player), "Cheering");
}

TEST_F(PlayerTest, AtTheEndAStoneRacerTurnsButKeepsItsPose) {
    Make();
    RunIntoStone();
    player->OnLevelComplete([this] { player->PlaySadAnimation(); });
    EXPECT_FALSE(player->IsRoutineRunning("StonePoseRoutine"));
    EXPECT_FALSE(player->IsRoutineRunning("ReloadUIRoutine"));
    // Long enough for the turn to finish and the reaction to run. PlaySadAnimation is then called
    // on a racer that is still stone and must leave the pose alone.
    harness.AdvanceSeconds(0.6f);
    EXPECT_EQ(Playing(*player), "StonePose");
    Tap();
    EXPECT_TRUE(player->HasTurnedToStone()) << "the taps no longer count";
}

TEST_F(PlayerTest, TheResetStopsTheTurnAndPutsEverythingBackAtTheSpawnPoint) {
    Make();
    RunIntoStone();
    player->OnLevelComplete([this] { player->PlaySadAnimation(); });
    // Stops partway through the turn, before the reaction is due. Without the reset both would
    // still follow.
    harness.AdvanceSeconds(0.2f);
    player->OnLevelReset();
    EXPECT_EQ(PositionOf(*player), glm::vec3(1, 0, -2));
    EXPECT_NEAR(glm::dot(player->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    // This wait runs beyond the time the turn would have needed, so a turn that survived the reset
    // would have moved the rotation away from identity by now.
    harness.AdvanceSeconds(0.5f);
    EXPECT_NEAR(glm::dot(player->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f)
        << "the end-of-race turn is gone";
    EXPECT_FALSE(player->HasTurnedToStone());
    EXPECT_FALSE(player->HasBeenDetected());
    EXPECT_FALSE(player->IsMobile());
    EXPECT_TRUE(player->IsIdle());
    EXPECT_EQ(Playing(*player), "Idle");
    EXPECT_EQ(BodyLook(), "ground");
    EXPECT_TRUE(IsShown("Canvas/Joystick"));
    EXPECT_FALSE(IsShown("Canvas/Progress"));

    // The next race runs as the first did.
    player->OnLevelStart();
    Hold({0, 80});
    Steps(5);
    EXPECT_TRUE(player->IsMobile());
    EXPECT_EQ(FadingTo(*player), "Running");
}

}  // namespace
}  // namespace game::testing
