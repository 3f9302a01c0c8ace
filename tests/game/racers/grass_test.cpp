// Grass: whatever runs into a patch makes each of its active tufts shrink to nothing over the race
// manager's grass time, quickly at first; the patch itself keeps its size.

#include <gtest/gtest.h>

#include "tests/game/racers/racer_scene.h"

namespace game::testing {
namespace {

class GrassTest : public RacerScene {
protected:
    void SetUp() override {
        Load({{{"name", "Patch"},
               {"position", {0, 0.5f, 2}},
               {"components",
                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 1, 1}}}, {{"type", "Grass"}}}},
               {"children",
                {{{"name", "Tuft"}, {"children", {{{"name", "Blade"}}}}},
                 {{"name", "Hidden"}, {"active", false}},
                 {{"name", "Other"}}}}},
              {{"name", "Bare"},
               {"position", {0, 0.5f, -3}},
               {"components",
                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 1, 1}}}, {{"type", "Grass"}}}}},
              Racer("Runner", "Untagged", "TestRacer", {0, 0, 0})});
    }
    float ScaleOf(std::string_view path) {
        return harness.GetScene().Find(path)->GetTransform().LocalScale().x;
    }
};

TEST_F(GrassTest, RunningIntoAPatchShrinksItsActiveTuftsInThreeQuartersOfASecond) {
    auto* runner = Find<TestRacer>("Runner");
    runner->OnLevelStart();
    runner->request = {0, 0, 1};
    for (int step = 0; step < 60 && ScaleOf("Patch/Tuft") == 1.0f; ++step)
        Steps(1);
    ASSERT_LT(ScaleOf("Patch/Tuft"), 1.0f) << "the patch was never touched";
    runner->request = {0, 0, 0};
    // Out-sine: a quarter of the time takes well over a quarter of the way.
    harness.AdvanceSeconds(0.75f * 0.25f - 0.02f);
    EXPECT_LT(ScaleOf("Patch/Tuft"), 0.66f);
    harness.AdvanceSeconds(0.6f);
    for (const char* tuft : {"Patch/Tuft", "Patch/Tuft/Blade", "Patch/Other"})
        EXPECT_FLOAT_EQ(ScaleOf(tuft), 0.0f) << tuft;
    EXPECT_FLOAT_EQ(ScaleOf("Patch"), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf("Patch/Hidden"), 1.0f) << "inactive tufts are left alone";
}

TEST_F(GrassTest, APatchWithoutTuftsDoesNothing) {
    auto& bare = harness.GetScene().Find("Bare")->GetTransform();
    harness.GetScene().Find("Bare")->SendTriggerContact(*Find<engine::Collider>("Runner"));
    harness.AdvanceSeconds(1.0f);
    EXPECT_FLOAT_EQ(bare.LocalScale().x, 1.0f);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace game::testing
