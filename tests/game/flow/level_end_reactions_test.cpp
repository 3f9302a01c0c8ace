// At the end of a race every racer's reaction is its own kind's: a racer kind that plays its own cheer
// and sad idle has them run, the cheer for the racers that crossed the finish and the sad idle for the
// others, whether the player wins or loses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/game/flow/race_scene.h"

namespace {

using nlohmann::json;
using race_test::RaceWorld;

// A computer racer kind with reactions of its own; it notes which ran and then plays them as usual.
class ReactingAI : public game::AI {
    ENGINE_COMPONENT("ReactingAI")
public:
    std::vector<std::string> reactions;

    void Reflect(engine::FieldVisitor& visitor) override { AI::Reflect(visitor); }
    void PlayHappyAnimation() override {
        reactions.push_back("cheer");
        AI::PlayHappyAnimation();
    }
    void PlaySadAnimation() override {
        reactions.push_back("sad");
        AI::PlaySadAnimation();
    }
};

// Every computer racer of the scene made a ReactingAI.
void UseReactingRacers(json& node) {
    if (node.is_object()) {
        if (node.value("type", "") == "AI")
            node["type"] = "ReactingAI";
        for (auto& [key, value] : node.items())
            UseReactingRacers(value);
    } else if (node.is_array()) {
        for (auto& value : node)
            UseReactingRacers(value);
    }
}

struct EndCase {
    const char* name;
    // Racer indexes in the order they cross, -1 for the player.
    std::vector<int> order;
    bool isWon;
};

void PrintTo(const EndCase& endCase, std::ostream* out) {
    *out << endCase.name;
}

class LevelEndReactionsTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEndReactionsTest, EachRacersOwnReactionRuns) {
    RaceWorld world;
    world.harness.Components().Register<ReactingAI>();
    race_test::RaceSceneOptions options;
    options.aisPerLevel = 4;
    json scene = race_test::BuildRaceScene(options);
    UseReactingRacers(scene);
    const std::filesystem::path file = world.harness.DataDirectory() / "reacting_scene.json";
    std::ofstream(file) << scene.dump();
    ASSERT_TRUE(world.harness.LoadScene(file));
    world.harness.AdvanceSeconds(0.7f);

    world.Game().OnLevelStart();
    for (int index : GetParam().order) {
        game::BaseCharacter& racer = index < 0 ? static_cast<game::BaseCharacter&>(world.ThePlayer())
                                               : world.Ai(static_cast<size_t>(index));
        world.Cross(racer);
    }
    ASSERT_EQ(world.Events().size(), 2u) << "the race is decided";
    EXPECT_EQ(world.Events()[1].isCompleted, GetParam().isWon);
    world.harness.AdvanceSeconds(0.6f);  // the player's turn to the camera ends with its own reaction

    for (size_t i = 0; i < 4; ++i) {
        auto* racer = dynamic_cast<ReactingAI*>(&world.Ai(i));
        ASSERT_NE(racer, nullptr);
        SCOPED_TRACE(racer->GetGameObject().Name());
        const std::vector<std::string> expected{racer->didFinish ? "cheer" : "sad"};
        EXPECT_EQ(racer->reactions, expected);
        EXPECT_EQ(world.AnimationOf(*racer), racer->didFinish ? "Cheering" : "SadIdle");
    }
    EXPECT_EQ(world.AnimationOf(world.ThePlayer()), GetParam().isWon ? "Cheering" : "SadIdle");
}

INSTANTIATE_TEST_SUITE_P(Ends, LevelEndReactionsTest,
                         ::testing::Values(EndCase{"ThePlayerFirst", {-1}, true},
                                           EndCase{"ThePlayerThird", {2, 0, -1}, true},
                                           EndCase{"ThreeOthersFirst", {1, 3, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
