// The balance report plays the races of a thread on one runtime, reset between races: a race must play
// exactly as on a runtime of its own, whatever the races before it left behind (a racer turned to stone,
// a win, a crate pushed out of its place). Every racer's path (the trace) and the result are compared.

#include "app/headless_runner.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "tests/app/temp_folder.h"

namespace {

struct RaceSetup {
    int32_t level = 1;
    app::BotKind bot = app::BotKind::Careful;
    uint64_t seed = 1;
};

struct Outcome {
    app::RaceResult result;
    std::string trace;
};

std::string FileText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// One race as the balance report plays it; on `runtime` when given, else on a runtime of its own.
Outcome PlayRace(const RaceSetup& setup, const std::filesystem::path& dataDirectory,
                 engine::Runtime* runtime) {
    app::HeadlessRun run;
    run.scene = STONESPRINT_ASSETS_DIR "/scenes/main.json";
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    run.dataDirectory = dataDirectory;
    run.seed = setup.seed;
    run.startLevel = setup.level - 1;
    run.bot = setup.bot;
    run.writesAnalyticsFile = false;
    run.traceFile = dataDirectory / "trace.jsonl";
    run.runtime = runtime;
    Outcome outcome;
    const auto summary = app::RunHeadless(run, [&](const app::RaceResult& race) { outcome.result = race; });
    EXPECT_TRUE(summary);
    outcome.trace = FileText(*run.traceFile);
    return outcome;
}

// The pushable crates of the level being played that stand away from where the level file puts them.
int32_t CratesMoved(engine::Runtime& runtime) {
    const auto* levels = runtime.GetScene().FindFirst<game::LevelManager>();
    if (levels == nullptr || !levels->currentLevel || levels->shuffledLevels.empty())
        return 0;
    // The played level is a copy of the level object the scene holds hidden: the trees match.
    std::vector<std::pair<const engine::Transform*, const engine::Transform*>> pairs{
        {&levels->currentLevel->GetGameObject().GetTransform(),
         &levels->shuffledLevels.front()->GetGameObject().GetTransform()}};
    int32_t moved = 0;
    while (!pairs.empty()) {
        const auto [played, authored] = pairs.back();
        pairs.pop_back();
        if (played->GetGameObject().CompareTag("Pushable") &&
            glm::distance(played->LocalPosition(), authored->LocalPosition()) > 0.01f)
            ++moved;
        for (size_t i = 0; i < played->ChildCount() && i < authored->ChildCount(); ++i)
            pairs.emplace_back(played->Children()[i], authored->Children()[i]);
    }
    return moved;
}

void ExpectSameRace(const Outcome& played, const Outcome& alone) {
    EXPECT_EQ(played.result.isWon, alone.result.isWon);
    EXPECT_EQ(played.result.place, alone.result.place);
    EXPECT_EQ(played.result.raceSeconds, alone.result.raceSeconds);
    EXPECT_EQ(played.result.turnedToStone, alone.result.turnedToStone);
    EXPECT_EQ(played.result.level, alone.result.level);
    EXPECT_EQ(played.trace, alone.trace) << "the racers took other paths";
}

enum class LeftBehind { Stone, Win, PushedCrate };

struct Before {
    RaceSetup race;
    LeftBehind leaves;
};

TEST(ReusedRuntimeRace, ARacePlaysAsOnItsOwnRuntimeWhateverTheRacesBeforeLeft) {
    const RaceSetup target{3, app::BotKind::Careful, 11};
    const Before stone{{5, app::BotKind::Reckless, 4}, LeftBehind::Stone};
    const Before win{{1, app::BotKind::Careful, 2}, LeftBehind::Win};
    const Before crate{{5, app::BotKind::Reckless, 1}, LeftBehind::PushedCrate};
    const std::vector<std::pair<std::string, std::vector<Before>>> cases{
        {"first on the runtime", {}},
        {"after a race that ended in stone", {stone}},
        {"after a win", {win}},
        {"after a crate was pushed", {crate}},
        {"after three others", {crate, stone, win}},
    };
    app_test::TempFolder folder;
    const Outcome alone = PlayRace(target, folder.Path() / "alone", nullptr);
    ASSERT_FALSE(alone.trace.empty());

    engine::LogCapture log;
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].first);
        const std::filesystem::path data = folder.Path() / ("case" + std::to_string(c));
        std::filesystem::create_directories(data);
        engine::RuntimeOptions options;
        options.assetsDirectory = STONESPRINT_ASSETS_DIR;
        options.dataDirectory = data;
        engine::Runtime runtime(options);
        app::RegisterAllComponents(runtime.Components());
        for (const Before& before : cases[c].second) {
            const Outcome earlier = PlayRace(before.race, data, &runtime);
            switch (before.leaves) {
            case LeftBehind::Stone:
                EXPECT_GT(earlier.result.turnedToStone, 0) << "the race before should end in stone";
                break;
            case LeftBehind::Win:
                EXPECT_TRUE(earlier.result.isWon) << "the race before should be won";
                break;
            case LeftBehind::PushedCrate:
                EXPECT_GT(CratesMoved(runtime), 0) << "the race before should push a crate";
                break;
            }
        }
        ExpectSameRace(PlayRace(target, data, &runtime), alone);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
