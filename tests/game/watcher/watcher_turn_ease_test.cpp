// The watcher's two body turns, to face the track and back, both follow its turnEase: every frame of each
// turn, mid-turn as well as at its end, sits on the curve over turnDuration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tests/game/eased_samples.h"
#include "tests/game/watcher/watcher_scene.h"

namespace game::testing {
namespace {

class WatcherTurnEaseTest : public WatcherScene, public ::testing::WithParamInterface<engine::TweenEase> {};

TEST_P(WatcherTurnEaseTest, BothTurnsFollowTheWatchersCurve) {
    nlohmann::json fields = {{"turnDuration", 1.0}};
    // In-out sine is the default: the scene leaves the field out.
    if (GetParam() != engine::TweenEase::InOutSine)
        fields["turnEase"] = static_cast<int>(GetParam());
    Make({}, fields);
    looker->StartPatrol();

    const glm::quat back(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat facing = engine::QuaternionFromEuler({0, 180, 0});
    std::vector<float> front;
    std::vector<float> away;
    bool hasFaced = false;
    // The wait (0.5 s), the turn (1 s), the pose held (1 s) and the turn back (1 s), with room to spare.
    for (int frame = 0; frame < 250; ++frame) {
        Steps(1);
        const glm::quat now = looker->GetTransform().Rotation();
        if (!hasFaced) {
            front.push_back(DegreesBetween(back, now) / 180.0f);
            hasFaced = front.back() > 0.9999f;
        } else {
            away.push_back(DegreesBetween(facing, now) / 180.0f);
            if (away.back() > 0.9999f)
                break;
        }
    }
    ASSERT_TRUE(hasFaced);
    ASSERT_FALSE(away.empty());
    EXPECT_GT(away.back(), 0.9999f) << "the watcher turned its back again";
    Steps(1);
    EXPECT_FALSE(looker->IsDetecting()) << "detection ends with the turn back";

    const std::vector<float> turningFront = MidEase(front);
    const std::vector<float> turningBack = MidEase(away);
    ASSERT_GE(turningFront.size(), 45u) << "a one-second turn is about fifty frames";
    ASSERT_GE(turningBack.size(), 45u);
    EXPECT_LT(WorstMissAtBestOffset(turningFront, GetParam(), 0.02f, 1.0f), 2e-3f) << "turning to face";
    EXPECT_LT(WorstMissAtBestOffset(turningBack, GetParam(), 0.02f, 1.0f), 2e-3f) << "turning back";
}

INSTANTIATE_TEST_SUITE_P(Curves, WatcherTurnEaseTest,
                         ::testing::Values(engine::TweenEase::InOutSine, engine::TweenEase::Linear,
                                           engine::TweenEase::InQuad, engine::TweenEase::OutSine),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

}  // namespace
}  // namespace game::testing
