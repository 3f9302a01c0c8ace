/*
 * Checks the balance report from its inputs to its outputs: the level count read from a scene
 * file, the target bands read from level files, the interval and verdict worked out for a row, and
 * the rows drawn as a text table, JSON lines and an SVG chart. The three output tests share the
 * fixed rows of TwoRows, so their expected text is known without playing a race. Tests that write
 * files do so in a temporary folder, and failures are read back from a problem string or from
 * captured log errors.
 */
#include "app/balance_report.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/bot_table.h"
#include "engine/core/log.h"
#include "tests/app/temp_folder.h"

namespace {

std::vector<app::BalanceRow> TwoRows() {
    // The three rows cover the three verdicts: 0.92 lies above 0.4 to 0.7 and fails, the second
    // row has no target and gets no verdict, and 0.0 meets a band of zero width. Changing a number
    // here changes the expected text of the table, JSON and chart tests together.
    return {{1, app::BotKind::Careful, 50, 0.92, 1.84, 19.5, 0.04, 0.8116, 0.9684, app::WinRateBand{0.4, 0.7}},
            {2, app::BotKind::Reckless, 50, 0.0625, 5.5, 21.25, 4.1, 0.0206, 0.1726, std::nullopt},
            {2, app::BotKind::Idle, 50, 0.0, 6.0, 30.0, 0.0, 0.0, 0.0713, app::WinRateBand{0.0, 0.0}}};
}

TEST(BalanceReport, TheTableHasAHeaderAndOneAlignedRowPerLevelAndBotWithItsIntervalAndTarget) {
    EXPECT_EQ(app::BalanceTable(TwoRows()),
              "level  bot       races  win rate   95% interval  mean place  mean race s  mean stone         target  result\n"
              "    1  careful      50     92.0%    81.2%-96.8%        1.84        19.50        0.04    40.0%-70.0%    FAIL\n"
              "    2  reckless     50      6.2%     2.1%-17.3%        5.50        21.25        4.10              -       -\n"
              "    2  idle         50      0.0%      0.0%-7.1%        6.00        30.00        0.00      0.0%-0.0%    pass\n");
}

TEST(BalanceReport, JsonRowsCarryTheAgreedKeysAndValues) {
    std::istringstream lines(app::BalanceJson(TwoRows()));
    std::string line;
    std::vector<nlohmann::json> rows;
    // Each line must be a complete JSON document by itself, since parse throws on a blank or
    // partial line.
    while (std::getline(lines, line))
        rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 3u);
    // Comparing parsed objects ignores key order and spacing, but a missing or an additional key
    // still fails. A row without a target keeps both keys and sets them to null.
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"level": 2, "bot": "reckless", "races": 50,
        "winRate": 0.0625, "meanPlace": 5.5, "meanRaceSeconds": 21.25, "meanTurnedToStone": 4.1,
        "winRateLow": 0.0206, "winRateHigh": 0.1726, "target": null, "pass": null})"));
    EXPECT_EQ(rows[0]["target"], nlohmann::json::parse("[0.4, 0.7]"));
    EXPECT_EQ(rows[0]["pass"], false);
    EXPECT_EQ(rows[2]["pass"], true);
}

// Known intervals (Wilson, z = 1.96): at the edges the interval stays inside [0, 1] and is not empty.
TEST(BalanceReport, TheWinRateIntervalIsWilsons) {
    struct Case {
        int32_t wins, races;
        double least, most;
    };
    // For 0 of 50 the upper end is z² / (n + z²) = 3.8416 / 53.8416, about 0.0713, and 50 of 50
    // mirrors it. With no races there is nothing to divide by, and the interval is the whole range
    // from 0 to 1.
    for (const Case& c : {Case{0, 50, 0.0, 0.0713}, Case{50, 50, 0.9287, 1.0}, Case{25, 50, 0.3664, 0.6336},
                          Case{1, 10, 0.0179, 0.4042}, Case{0, 0, 0.0, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.races));
        const app::WinRateBand interval = app::WilsonInterval(c.wins, c.races);
        EXPECT_NEAR(interval.least, c.least, 1e-4);
        EXPECT_NEAR(interval.most, c.most, 1e-4);
    }
}

TEST(BalanceReport, ARowPassesOnlyWithItsWinRateInsideTheTargetBand) {
    app::BalanceRow row;
    EXPECT_EQ(app::PassesTarget(row), std::nullopt) << "no target, no verdict";
    row.target = app::WinRateBand{0.4, 0.7};
    // Both ends of the band belong to it: 0.4 and 0.7 pass, while 0.39 and 0.72 do not.
    for (const auto& [rate, passes] : std::vector<std::pair<double, bool>>{
             {0.39, false}, {0.4, true}, {0.55, true}, {0.7, true}, {0.72, false}}) {
        row.winRate = rate;
        EXPECT_EQ(app::PassesTarget(row), passes) << rate;
    }
}

TEST(BalanceReport, TheChartShowsNumbersIntervalsTargetsTheSampleSizeAndZeroBars) {
    const std::string svg = app::BalanceSvg(TwoRows());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // The chart is 200 units high: 92 % is a bar of 184, 6.25 % one of 12.5.
    EXPECT_NE(svg.find("height=\"184.0\" fill=\"#2e8b57\"><title>level 1, careful: 92.0%</title>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("height=\"12.5\" fill=\"#d2691e\"><title>level 2, reckless: 6.2%</title>"),
              std::string::npos);
    // A win rate of 0 is a bar too, not a gap.
    EXPECT_NE(svg.find("height=\"2.0\" fill=\"" + std::string(app::FindBotType("idle")->colour) +
                       "\"><title>level 2, idle: 0.0%</title>"),
              std::string::npos)
        << svg;
    for (const char* number : {">92%</text>", ">6%</text>", ">0%</text>"})
        EXPECT_NE(svg.find(number), std::string::npos) << number;
    EXPECT_NE(svg.find("50 races each"), std::string::npos);
    EXPECT_NE(svg.find("n = 50 per bar"), std::string::npos);
    EXPECT_NE(svg.find("class=\"baseline\""), std::string::npos);
    size_t intervals = 0;
    // Each search starts one past the last match, which keeps the loop moving. One interval is
    // expected per row, also for the row without a target.
    for (size_t at = svg.find("class=\"interval\""); at != std::string::npos;
         at = svg.find("class=\"interval\"", at + 1))
        ++intervals;
    EXPECT_EQ(intervals, 3u);
    // Careful's band on level 1: 40 % to 70 % is 80 to 140 units up from the baseline at 240.
    EXPECT_NE(svg.find("class=\"target\" x=\"63.0\" y=\"100.0\" width=\"30.0\" height=\"60.0\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(">level 2</text>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Targets come from the level as the game loads it: a BalanceTargets component on the level's root.
TEST(BalanceReport, TargetsAreReadFromTheLevelsBalanceTargets) {
    app_test::TempFolder folder;
    // The test rewrites level files, so it works on a copy and leaves the shipped assets as they
    // are.
    std::filesystem::copy(STONESPRINT_ASSETS_DIR, folder.Path() / "assets",
                          std::filesystem::copy_options::recursive);
    // The shipped levels carry targets of their own: level 1 loses its, level 2 gets the test's.
    const auto withoutTargets = [](const std::filesystem::path& file) {
        nlohmann::json document = nlohmann::json::parse(std::ifstream(file));
        nlohmann::json& components = document["objects"][0]["components"];
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps forward only when it kept the component.
        for (auto component = components.begin(); component != components.end();) {
            if ((*component)["type"] == "BalanceTargets")
                component = components.erase(component);
            else
                ++component;
        }
        return document;
    };
    const std::filesystem::path firstLevel = folder.Path() / "assets/levels/level1.json";
    // The document is read completely before the next line opens the same file for writing, which
    // empties it.
    const nlohmann::json firstDocument = withoutTargets(firstLevel);
    std::ofstream(firstLevel) << firstDocument.dump();
    const std::filesystem::path level = folder.Path() / "assets/levels/level2.json";
    nlohmann::json document = withoutTargets(level);
    document["objects"][0]["components"].push_back(
        {{"type", "BalanceTargets"}, {"careful", {0.4, 0.7}}, {"idle", {0, 0}}});
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the targets are read.
    std::ofstream(level) << document.dump();
    std::string problem;
    const auto targets = app::ReadBalanceTargets(folder.Path() / "assets",
                                                 folder.Path() / "assets/scenes/main.json", problem);
    ASSERT_TRUE(targets) << problem;
    ASSERT_EQ(targets->size(), 5u);
    // Targets are indexed first by level number minus one, then by the bot's position in BotTypes.
    // Looking the position up by name keeps the test valid when the table is reordered.
    const auto slotOf = [](std::string_view name) {
        const auto bots = app::BotTypes();
        for (size_t slot = 0; slot < bots.size(); ++slot) {
            if (bots[slot].name == name)
                return slot;
        }
        return bots.size();
    };
    EXPECT_EQ((*targets)[1][slotOf("careful")], (app::WinRateBand{0.4, 0.7}));
    EXPECT_EQ((*targets)[1][slotOf("idle")], (app::WinRateBand{0.0, 0.0}));
    EXPECT_EQ((*targets)[1][slotOf("reckless")], std::nullopt);
    EXPECT_EQ((*targets)[0][slotOf("careful")], std::nullopt) << "level 1 sets none";

    // The targets were appended last, so back() is that component. Swapping the ends leaves both
    // numbers within 0 to 1 and breaks only the rule that least may not exceed most.
    document["objects"][0]["components"].back()["careful"] = {0.7, 0.4};
    std::ofstream(level) << document.dump();
    EXPECT_FALSE(app::ReadBalanceTargets(folder.Path() / "assets", folder.Path() / "assets/scenes/main.json",
                                         problem));
    EXPECT_EQ(problem,
              "Level2: BalanceTargets \"careful\" must be [least, most] with 0 <= least <= most <= 1, not "
              "[0.700000, 0.400000]");
}

TEST(BalanceReport, LevelsAreCountedFromTheScenesLevelManager) {
    EXPECT_EQ(app::CountLevels(STONESPRINT_ASSETS_DIR "/scenes/main.json"), 5);
    app_test::TempFolder folder;
    std::ofstream(folder.Path() / "none.json") << R"({"objects": [{"name": "M", "components": []}]})";
    engine::LogCapture log;
    EXPECT_EQ(app::CountLevels(folder.Path() / "none.json"), std::nullopt);
    EXPECT_EQ(app::CountLevels(folder.Path() / "missing.json"), std::nullopt);
    // One error comes from the file without a LevelManager and one from the file that does not
    // exist.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], (folder.Path() / "none.json").string() + ": no LevelManager with levels");
}

// --balance --scene on a named pipe used to wait for a writer for ever.
TEST(BalanceReport, ASceneThatIsNoRegularFileIsRefusedWithOneLine) {
    app_test::TempFolder folder;
    const std::filesystem::path pipe = folder.Path() / "pipe.json";
    // Opening a pipe for reading blocks until someone opens it for writing, so the file's type has
    // to be checked before it is opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    engine::LogCapture log;
    EXPECT_EQ(app::CountLevels(pipe), std::nullopt);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{pipe.string() +
                                                     ": the scene file is a named pipe, not a regular file"});
}

}  // namespace
