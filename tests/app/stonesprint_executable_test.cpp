// The stonesprint executable as a user runs it: refusals with one line and status 2, the analytics file
// a race leaves, and runs that replay line for line from the same seed.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"

namespace {

using nlohmann::json;

using Outcome = app_test::ProcessOutcome;

// Every test goes through this helper and judges the run by its exit status and by its out and
// err, which are held as separate lines.
Outcome Stonesprint(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    return app_test::RunProcess(STONESPRINT_EXECUTABLE, args, folder);
}

TEST(StonesprintExecutable, BadValuesAreRefusedWithOneErrorLineAndStatusTwo) {
    // Each case pairs the arguments with the complete error line expected. The first number is
    // above 18446744073709551615, the largest unsigned 64-bit value, so it overflows as well as
    // being out of range. Level 6 comes twice because a balance run must refuse it with the same
    // line as a plain run.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--races", "99999999999999999999"},
         "stonesprint: --races takes a whole number from 1 to 100000, not \"99999999999999999999\""},
        {{"--seed", "-1"},
         "stonesprint: --seed takes a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--level", "abc"}, "stonesprint: --level takes a level number from 1, not \"abc\""},
        {{"--level", "6"}, "stonesprint: --level takes a level number from 1 to 5, not \"6\""},
        {{"--level", "6", "--balance"}, "stonesprint: --level takes a level number from 1 to 5, not \"6\""},
        {{"--bot", "fast"}, "stonesprint: --bot takes careful, reckless, idle or timid, not \"fast\""},
    };
    app_test::TempFolder folder;
    for (const auto& [args, line] : cases) {
        // The label is the option's name alone, so the three --level cases share it; the compared
        // error line tells them apart.
        SCOPED_TRACE(args[0]);
        // The data folder is named but not created here, so finding it after the loop means that
        // one of the runs made it.
        std::vector<std::string> full = {"--headless", "--data-dir", (folder.Path() / "data").string()};
        full.insert(full.end(), args.begin(), args.end());
        const Outcome outcome = Stonesprint(full, folder.Path());
        EXPECT_EQ(outcome.status, 2);
        // Comparing the whole list also fails a run that prints a second line after the right one.
        EXPECT_EQ(outcome.err, std::vector<std::string>{line});
        EXPECT_TRUE(outcome.out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data")) << "a refused run writes nothing";
}

TEST(StonesprintExecutable, HelpListsEveryOption) {
    app_test::TempFolder folder;
    const Outcome outcome = Stonesprint({"--help"}, folder.Path());
    EXPECT_EQ(outcome.status, 0);
    std::string help;
    for (const std::string& line : outcome.out)
        help += line + "\n";
    // A plain substring search over the joined text leaves the order and layout of the help free
    // to change.
    for (const char* option : {"--headless", "--bot", "--level", "--races", "--seed", "--data-dir", "--json"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(StonesprintExecutable, AMissingSceneEndsWithStatusOneAndOneLineNamingIt) {
    app_test::TempFolder folder;
    const Outcome outcome =
        Stonesprint({"--headless", "--scene", "scenes/missing.json", "--data-dir", folder.Path().string()},
                    folder.Path());
    EXPECT_EQ(outcome.status, 1);
    // An assertion rather than an expectation, since the next line reads err[0] and must not run
    // on an empty list.
    ASSERT_EQ(outcome.err.size(), 1u);
    EXPECT_NE(outcome.err[0].find("missing.json"), std::string::npos) << outcome.err[0];
    EXPECT_TRUE(outcome.out.empty());
}

TEST(StonesprintExecutable, ARecklessRaceLeavesOneStartedAndOneFinishedLineInTheAnalyticsFile) {
    app_test::TempFolder folder;
    const auto data = folder.Path() / "data";
    const Outcome outcome = Stonesprint(
        {"--headless", "--bot", "reckless", "--races", "1", "--data-dir", data.string()}, folder.Path());
    ASSERT_EQ(outcome.status, 0);
    ASSERT_EQ(outcome.out.size(), 2u) << "one race line and the summary";
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // prefix test.
    EXPECT_EQ(outcome.out[0].rfind("Race 1: level 1, bot reckless, ", 0), 0u) << outcome.out[0];
    // No seed is passed, so either result is accepted here; the one printed is kept to check the
    // analytics event against.
    const bool isWon = outcome.out[0].find(", win, ") != std::string::npos;
    EXPECT_TRUE(isWon || outcome.out[0].find(", lose, ") != std::string::npos) << outcome.out[0];
    EXPECT_EQ(outcome.out[1].rfind("1 race, ", 0), 0u) << outcome.out[1];

    std::ifstream file(data / "analytics.jsonl");
    std::vector<json> events;
    // json::parse throws on a line that is not valid JSON, which fails the test, so every line in
    // the file has to be a complete event.
    for (std::string line; std::getline(file, line);)
        events.push_back(json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_started");
    // The level is written as a string, and a JSON number 1 would not compare equal to it.
    EXPECT_EQ(events[0]["level"], "1");
    EXPECT_EQ(events[1]["event"], "level_finished");
    EXPECT_EQ(events[1]["level"], "1");
    EXPECT_EQ(events[1]["score"], 0.0);
    EXPECT_EQ(events[1]["completed"], isWon);
}

TEST(StonesprintExecutable, TwentyRacesWithTheSameSeedTwiceGiveTheSameLinesButTheWallTime) {
    app_test::TempFolder folder;
    auto play = [&](const std::string& name) {
        // Each run has its own data folder, so neither can read or overwrite what the other saves.
        const auto own = folder.Path() / name;
        std::filesystem::create_directories(own);
        return Stonesprint({"--headless", "--bot", "careful", "--races", "20", "--seed", "7", "--json",
                            "--data-dir", own.string()},
                           own);
    };
    // Two processes side by side: the same seed must not depend on what else the machine runs.
    auto first = std::async(std::launch::async, play, "first");
    // The second run plays on this thread while the first is still going; get() then waits for the
    // first, so both have ended before anything is compared.
    const Outcome second = play("second");
    const Outcome one = first.get();
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(second.status, 0);
    // Twenty race lines at indexes 0 to 19, then the summary at index 20.
    ASSERT_EQ(one.out.size(), 21u);
    ASSERT_EQ(second.out.size(), 21u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(one.out[i], second.out[i]) << "race " << i + 1;
    json a = json::parse(one.out[20]);
    json b = json::parse(second.out[20]);
    EXPECT_EQ(a["races"], 20);
    // The wall time is removed from both summaries, so any other field that differs still fails
    // the comparison.
    a.erase("wallSeconds");
    b.erase("wallSeconds");
    EXPECT_EQ(a, b);

    // The set keeps distinct results, so a size of 2 needs at least one race of each kind. A
    // change to the levels or the bot that makes all twenty end alike fails here even if the
    // replay is exact.
    std::set<std::string> results;
    for (size_t i = 0; i < 20; ++i)
        results.insert(json::parse(one.out[i])["result"].get<std::string>());
    EXPECT_EQ(results.size(), 2u)
        << "twenty races of the careful bot through the five levels see wins and losses";
}

}  // namespace

namespace {

// Start-up refusals about the machine rather than the options: a data folder that can't hold a save, and
// an assets folder whose project settings (layers and tags) are broken.
TEST(StonesprintExecutable, ADataFolderThatCannotBeWrittenIsReportedAtStart) {
    app_test::TempFolder folder;
    const auto file = folder.Path() / "a-file";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // process starts.
    std::ofstream(file) << "not a folder";
    const Outcome outcome = Stonesprint({"--headless", "--data-dir", file.string()}, folder.Path());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              std::vector<std::string>{"stonesprint: the data folder " + file.string() + " is not a folder"});
    EXPECT_TRUE(outcome.out.empty());
}

TEST(StonesprintExecutable, ABrokenProjectFileStopsTheGameWithStatusOne) {
    app_test::TempFolder folder;
    const auto assets = folder.Path() / "assets";
    // The test breaks a copy of the assets, because the real folder is used by other tests. Only
    // project.json is replaced, so the rest of the copy stays as it was.
    std::filesystem::copy(STONESPRINT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // The text follows JSON's grammar, but 1e400 is beyond the largest double, about 1.8e308, so
    // the number can't be held as a finite value.
    std::ofstream(assets / "project.json", std::ios::trunc) << "{ \"layers\": [ 1e400 ] }";
    const Outcome outcome = Stonesprint(
        {"--headless", "--assets", assets.string(), "--data-dir", (folder.Path() / "data").string()},
        folder.Path());
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.err.size(), 1u);
    EXPECT_NE(outcome.err[0].find("project.json"), std::string::npos) << outcome.err[0];
    EXPECT_TRUE(outcome.out.empty());
}

}  // namespace
