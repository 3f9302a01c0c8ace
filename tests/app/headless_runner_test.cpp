// The headless runner on the shipped scene and level: races one after another as a player plays them on
// (NEXT after a win, RETRY after a loss), the analytics file they leave, and races that are never decided.

#include "app/headless_runner.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/race_report.h"
#include "engine/core/log.h"
#include "tests/app/temp_folder.h"

namespace {

using nlohmann::json;

// The races arrive one by one through the callback, while the summary comes at the end and stays
// empty when the run could not be carried out.
struct Played {
    std::vector<app::RaceResult> races;
    std::optional<app::RunSummary> summary;
};

// The run is taken by value, so filling in the scene and the assets folder does not change the
// caller's copy.
Played Play(app::HeadlessRun run) {
    Played played;
    if (run.scene.empty())
        run.scene = STONESPRINT_ASSETS_DIR "/scenes/main.json";
    // This replaces whatever assets folder the caller has set. A test that needs a folder of its
    // own has to call RunHeadless directly.
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    played.summary =
        app::RunHeadless(run, [&](const app::RaceResult& race) { played.races.push_back(race); });
    return played;
}

// A file that cannot be opened gives an empty list, so callers check the size or emptiness first.
// A line that is not valid JSON throws and fails the test.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

TEST(HeadlessRunner, EachRaceAfterTheFirstGoesOnAsAPlayerWouldAndIsReportedOnceToAnalytics) {
    app_test::TempFolder data;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    run.seed = 2;
    // The start level counts from zero while the reported level counts from one, so 0 here goes
    // with an expected level of 1 below.
    run.startLevel = 0;
    run.bot = app::BotKind::Careful;
    run.races = 6;
    const Played played = Play(run);
    ASSERT_TRUE(played.summary);
    ASSERT_EQ(played.races.size(), 6u);
    EXPECT_EQ(played.summary->races, 6);

    int wins = 0;
    int64_t expectedLevel = 1;
    for (const app::RaceResult& race : played.races) {
        SCOPED_TRACE(race.number);
        EXPECT_EQ(race.level, expectedLevel);
        EXPECT_FALSE(race.isUndecided);
        EXPECT_GT(race.raceSeconds, 8.0) << "the shortest way to the finish takes 11 s at full speed";
        if (race.isWon) {
            EXPECT_LE(race.place, 3);
        }
        wins += race.isWon ? 1 : 0;
        // NEXT after a win plays the following level; RETRY after a loss the same one.
        expectedLevel += race.isWon ? 1 : 0;
    }
    EXPECT_EQ(played.summary->wins, wins);
    EXPECT_GT(wins, 0);
    // With no win or no loss, only one of the two ways on would be tested. If a change to the game
    // makes this seed win or lose every race, another seed is needed.
    EXPECT_LT(wins, 6) << "this seed is chosen to show both ways on";
    EXPECT_GT(played.summary->simulatedSeconds, 6 * 8.0);

    const std::vector<json> events = ReadLines(data.Path() / "analytics.jsonl");
    // Six races leave two events each. Race i, counted from zero, has its start at 2 * i and its
    // finish at 2 * i + 1, so the third race is in entries 4 and 5.
    ASSERT_EQ(events.size(), 12u);
    for (size_t i = 0; i < played.races.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string level = std::to_string(played.races[i].level);
        EXPECT_EQ(events[2 * i]["event"], "level_started");
        EXPECT_EQ(events[2 * i]["level"], level);
        EXPECT_EQ(events[2 * i + 1]["event"], "level_finished");
        EXPECT_EQ(events[2 * i + 1]["level"], level);
        EXPECT_EQ(events[2 * i + 1]["score"], 0.0);
        EXPECT_EQ(events[2 * i + 1]["completed"], played.races[i].isWon);
    }
}

TEST(HeadlessRunner, StayPlaysAWonLevelAgainInsteadOfTheNext) {
    app_test::TempFolder data;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    run.seed = 2;
    run.startLevel = 2;
    run.staysOnLevel = true;
    run.bot = app::BotKind::Careful;
    run.races = 4;
    run.writesAnalyticsFile = false;
    const Played played = Play(run);
    ASSERT_TRUE(played.summary);
    ASSERT_EQ(played.races.size(), 4u);
    bool isWonBeforeTheLast = false;
    for (const app::RaceResult& race : played.races) {
        SCOPED_TRACE(race.number);
        EXPECT_EQ(race.level, 3) << "every race is on the third level";
        // Race numbers start at one, so race 4 is the last. A win there proves nothing about
        // staying, because no race follows it.
        isWonBeforeTheLast = isWonBeforeTheLast || (race.isWon && race.number < 4);
    }
    EXPECT_TRUE(isWonBeforeTheLast) << "a win must be followed by a race for the stay to show";
}

// The main scene with its level placed inline, changed by `edit`, written where the runner can load it.
std::filesystem::path EditedScene(const std::filesystem::path& folder,
                                  const std::function<void(json&)>& edit) {
    json scene = json::parse(std::ifstream(STONESPRINT_ASSETS_DIR "/scenes/main.json"));
    // The scene only refers to the level by its template name. Putting the level's first object in
    // its place lets an edit reach the level's children without touching the shipped file.
    json level = json::parse(std::ifstream(STONESPRINT_ASSETS_DIR "/levels/level1.json"))["objects"][0];
    level["active"] = false;
    for (json& object : scene["objects"]) {
        // The default "" keeps objects that have no template from throwing here. The loop variable
        // is a reference, so the assignment changes the scene itself.
        if (object.value("template", "") == "levels/level1.json")
            object = level;
    }
    // The edit runs after the level is in place, so it can look for the object "Level1" and what
    // lies under it.
    edit(scene);
    const auto file = folder / "edited_scene.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed to the runner.
    std::ofstream(file) << scene.dump();
    return file;
}

// The result refers into the given JSON, so changes made through it reach the scene. If no child
// has the name, the failure is recorded and the parent returned, which gives the caller a valid
// reference to go on with.
json& Named(json& parent, const std::string& name) {
    for (json& child : parent["children"]) {
        if (child["name"] == name)
            return child;
    }
    ADD_FAILURE() << "no " << name;
    return parent;
}

// A block of the level's own kind, placed around a racer's feet: `centre` and `size` in metres.
json BlockAt(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    // Braces around name and value pairs become a JSON object, and other lists an array. That is
    // why each component has its own inner braces, even the collider with its single pair.
    return {{"name", name},
            {"scale", {size.x, size.y, size.z}},
            {"layer", "Obstacle"},
            {"position", {centre.x, centre.y, centre.z}},
            {"components", {{{"type", "MeshFilter"}, {"mesh", "Cube"}}, {{"type", "BoxCollider"}}}}};
}

TEST(HeadlessRunner, TheTraceFollowsEveryRacerAndFlagsOneBoxedInWhereItStands) {
    app_test::TempFolder data;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    run.startLevel = 0;
    run.bot = app::BotKind::Careful;
    run.writesAnalyticsFile = false;
    run.traceFile = data.Path() / "race.jsonl";
    // Racer1 stands at x -4.5, z 3 with a radius of 0.38: four blocks close round it.
    run.scene = EditedScene(data.Path(), [](json& scene) {
        for (json& object : scene["objects"]) {
            if (object["name"] != "Level1")
                continue;
            json& track = Named(object, "Track")["children"];
            // The front block's near face is at z 3.75 - 0.15 = 3.60 and the racer reaches to
            // 3.38, which leaves 0.22 m. The gap is the same behind, 0.17 m on the left and 0.12 m
            // on the right. The blocks overlap at the corners, so there is no way out between
            // them.
            track.push_back(BlockAt("BoxFront", {-4.5f, 0.6f, 3.75f}, {1.7f, 1.2f, 0.3f}));
            track.push_back(BlockAt("BoxBack", {-4.5f, 0.6f, 2.25f}, {1.7f, 1.2f, 0.3f}));
            track.push_back(BlockAt("BoxLeft", {-5.2f, 0.6f, 3.0f}, {0.3f, 1.2f, 1.8f}));
            track.push_back(BlockAt("BoxRight", {-3.85f, 0.6f, 3.0f}, {0.3f, 1.2f, 1.8f}));
        }
    });
    const Played played = Play(run);
    ASSERT_TRUE(played.summary);
    ASSERT_EQ(played.races.size(), 1u);

    std::vector<const app::StillRacer*> boxed;
    std::string flagged;
    // Every flagged racer goes into the failure text, but only Racer1 into the list. The pointers
    // stay valid because the summary is not changed after the run.
    for (const app::StillRacer& still : played.summary->stillRacers) {
        flagged += app::StillRacerLine(still, false) + "\n";
        if (still.object.ends_with("Racers/Racer1"))
            boxed.push_back(&still);
    }
    // Exactly one entry is asked for: a stillness reported in several pieces would fail here, as
    // would none.
    ASSERT_EQ(boxed.size(), 1u) << "boxed in for the whole race, Racer1 is one long stillness; flagged:\n"
                                << flagged << app::RaceLine(played.races[0], run.raceTimeLimit, false);
    EXPECT_EQ(boxed[0]->race, 1);
    // The tolerance of 0.25 m covers the largest gap left between the racer and the blocks, 0.22
    // m.
    EXPECT_NEAR(boxed[0]->position.x, -4.5f, 0.25f);
    EXPECT_NEAR(boxed[0]->position.z, 3.0f, 0.25f);
    EXPECT_GT(boxed[0]->seconds, 0.8 * played.races[0].raceSeconds);
    const std::string line = app::StillRacerLine(*boxed[0], false);
    EXPECT_NE(line.find("Race 1: "), std::string::npos) << line;
    EXPECT_NE(line.find("neither stone nor finished"), std::string::npos) << line;

    // Every racer of the race, ten samples a second, each with a known state.
    const std::vector<json> samples = ReadLines(data.Path() / "race.jsonl");
    ASSERT_FALSE(samples.empty());
    // Once the run has ended, the trace must stand under its own name with nothing left under the
    // partial one.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "race.jsonl.partial"));
    std::map<std::string, int> perRacer;
    for (const json& sample : samples) {
        EXPECT_EQ(sample["race"], 1);
        const std::string state = sample["state"];
        EXPECT_TRUE(state == "running" || state == "standing" || state == "stone" || state == "finished" ||
                    state == "pushing" || state == "hit")
            << state;
        ++perRacer[sample["object"]];
    }
    EXPECT_EQ(perRacer.size(), 7u) << "the player and six computer racers";
    // At ten samples a second, a race of 30 s should give each racer about 300 samples. Three more
    // or fewer are accepted, which is 0.3 s.
    const double expected = played.races[0].raceSeconds / app::RaceTrace::kSampleSeconds;
    for (const auto& [racer, count] : perRacer)
        EXPECT_NEAR(count, expected, 3.0) << racer;
}

TEST(HeadlessRunner, ARaceNobodyCanFinishCountsAsALossAfterTheLimitAndTheGameStartsAfresh) {
    app_test::TempFolder data;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    run.startLevel = 0;
    run.races = 2;
    run.raceTimeLimit = 20.0;
    run.writesAnalyticsFile = false;
    run.scene = EditedScene(data.Path(), [](json& scene) {
        for (json& object : scene["objects"]) {
            if (object["name"] == "Level1")
                Named(object, "FinishLine")["overrides"] = {{"FinishTrigger", {{"tag", "Untagged"}}}};
        }
    });
    const Played played = Play(run);
    ASSERT_TRUE(played.summary);
    ASSERT_EQ(played.races.size(), 2u);
    for (const app::RaceResult& race : played.races) {
        SCOPED_TRACE(race.number);
        EXPECT_TRUE(race.isUndecided);
        EXPECT_FALSE(race.didNotStart) << "the restarted game shows TAP TO PLAY again";
        EXPECT_FALSE(race.isWon);
        // An undecided race does not move the game on, so the second race is on level 1 again.
        EXPECT_EQ(race.level, 1);
        // The limit counts from the end of the race before; the tap comes after the level change.
        EXPECT_GT(race.raceSeconds, 18.0);
        EXPECT_LT(race.raceSeconds, 20.0);
    }
    EXPECT_EQ(played.summary->wins, 0);
    // Two races of 20 s each make 40 s. The tolerance of 0.05 s is three frames at 60 frames a
    // second.
    EXPECT_NEAR(played.summary->simulatedSeconds, 40.0, 0.05);
}

TEST(HeadlessRunner, ARaceThatNeverStartsCountsAsALossAfterTheLimit) {
    app_test::TempFolder data;
    engine::LogCapture log;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    run.races = 1;
    run.raceTimeLimit = 5.0;
    run.writesAnalyticsFile = false;
    run.scene = EditedScene(data.Path(), [](json& scene) {
        for (json& object : scene["objects"]) {
            if (object["name"] == "Managers") {
                for (json& component : object["components"]) {
                    // Without levels there is nothing to race on, so unlike in the test before,
                    // the race does not even start.
                    if (component["type"] == "LevelManager")
                        component["levels"] = json::array();
                }
            }
        }
    });
    const Played played = Play(run);
    ASSERT_TRUE(played.summary);
    ASSERT_EQ(played.races.size(), 1u);
    EXPECT_TRUE(played.races[0].isUndecided);
    EXPECT_TRUE(played.races[0].didNotStart);
    // The race's clock does not run while nothing has started, so the 5 s of waiting are not
    // reported as race time.
    EXPECT_EQ(played.races[0].raceSeconds, 0.0);
    EXPECT_EQ(log.Errors().size(), 1u) << "the level manager's line about its empty list, once";
}

TEST(HeadlessRunner, ASceneThatCannotBeLoadedEndsTheRunWithItsErrorLine) {
    app_test::TempFolder data;
    engine::LogCapture log;
    app::HeadlessRun run;
    run.dataDirectory = data.Path();
    // The path is not empty, so Play keeps it instead of putting the shipped scene in its place.
    run.scene = data.Path() / "missing.json";
    const Played played = Play(run);
    EXPECT_FALSE(played.summary);
    EXPECT_TRUE(played.races.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("missing.json"), std::string::npos) << log.Errors()[0];
}

// Without its project settings file the scene fails on its first layer; the line names the file instead.
TEST(HeadlessRunner, AMissingProjectFileIsNamedAndNoRaceIsPlayed) {
    app_test::TempFolder folder;
    const std::filesystem::path assets = folder.Path() / "assets";
    // The assets are copied to the temporary folder, so that removing the project file leaves the
    // shipped ones as they are.
    std::filesystem::copy(STONESPRINT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "project.json");
    engine::LogCapture log;
    app::HeadlessRun run;
    run.dataDirectory = folder.Path();
    run.assetsDirectory = assets;
    run.scene = assets / "scenes/main.json";
    // RunHeadless is called directly because Play would point the run back at the shipped assets,
    // where the project file exists.
    EXPECT_FALSE(app::RunHeadless(run, [](const app::RaceResult&) {}));
    // The whole list is compared, so the one line must be the only error: no later failure caused
    // by the missing file may be logged after it.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Project settings " + (assets / "project.json").string() +
                                       ": missing; the game's layers and tags are defined "
                                       "there"});
}

}  // namespace
