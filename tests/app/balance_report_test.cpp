#include "app/balance_report.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/app/temp_folder.h"

namespace {

std::vector<app::BalanceRow> TwoRows() {
    return {{1, app::BotKind::Careful, 50, 0.92, 1.84, 19.5, 0.04},
            {2, app::BotKind::Reckless, 50, 0.0625, 5.5, 21.25, 4.1}};
}

TEST(BalanceReport, TheTableHasAHeaderAndOneAlignedRowPerLevelAndBot) {
    EXPECT_EQ(app::BalanceTable(TwoRows()),
              "level  bot       races  win rate  mean place  mean race s  mean stone\n"
              "    1  careful      50     92.0%        1.84        19.50        0.04\n"
              "    2  reckless     50      6.2%        5.50        21.25        4.10\n");
}

TEST(BalanceReport, JsonRowsCarryTheAgreedKeysAndValues) {
    std::istringstream lines(app::BalanceJson(TwoRows()));
    std::string line;
    std::vector<nlohmann::json> rows;
    while (std::getline(lines, line))
        rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"level": 2, "bot": "reckless", "races": 50,
        "winRate": 0.0625, "meanPlace": 5.5, "meanRaceSeconds": 21.25, "meanTurnedToStone": 4.1})"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(rows[0]["bot"], "careful");
}

TEST(BalanceReport, TheChartDrawsEachWinRateAsABarOfItsHeight) {
    const std::string svg = app::BalanceSvg(TwoRows());
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // The chart is 200 units high: 92 % is a bar of 184, 6.25 % one of 12.5.
    EXPECT_NE(svg.find("height=\"184.0\" fill=\"#2e8b57\"><title>level 1, careful: 92.0%</title>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("height=\"12.5\" fill=\"#d2691e\"><title>level 2, reckless: 6.2%</title>"),
              std::string::npos);
    EXPECT_NE(svg.find(">level 2</text>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(BalanceReport, LevelsAreCountedFromTheScenesLevelManager) {
    EXPECT_EQ(app::CountLevels(STONESPRINT_ASSETS_DIR "/scenes/main.json"), 5);
    app_test::TempFolder folder;
    std::ofstream(folder.Path() / "none.json") << R"({"objects": [{"name": "M", "components": []}]})";
    engine::LogCapture log;
    EXPECT_EQ(app::CountLevels(folder.Path() / "none.json"), std::nullopt);
    EXPECT_EQ(app::CountLevels(folder.Path() / "missing.json"), std::nullopt);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], (folder.Path() / "none.json").string() + ": no LevelManager with levels");
}

// --balance --scene on a named pipe used to wait for a writer for ever.
TEST(BalanceReport, ASceneThatIsNoRegularFileIsRefusedWithOneLine) {
    app_test::TempFolder folder;
    const std::filesystem::path pipe = folder.Path() / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    engine::LogCapture log;
    EXPECT_EQ(app::CountLevels(pipe), std::nullopt);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{pipe.string() +
                                                     ": the scene file is a named pipe, not a regular file"});
}

}  // namespace
