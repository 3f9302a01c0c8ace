// The command line: every value checked exactly, one error line and status 2 for a bad one, and a help
// text that names every option.

#include "app/command_line.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot_table.h"
#include "tests/app/parsed_command_line.h"

namespace {

using app_test::Parse;
using app_test::Parsed;

// The arguments are given without --headless, which the test puts in front, and the line is the
// entire error output, including its newline.
struct RefusalCase {
    std::vector<std::string> args;
    const char* line;
};

// Runs each case through the parser and expects a status instead of a command line, with the
// message on the error stream and nothing on the normal output.
TEST(CommandLine, ABadValueIsRefusedWithOneLineAndStatusTwo) {
    // Many values sit just outside a limit: 0 and 100001 for --races, 2147483648 for --level,
    // which is one more than a signed 32-bit number holds, and 18446744073709551616 for --seed,
    // which is 2 to the power of 64. Others are refused for their form although the number would
    // fit: "+3", "7 " with its trailing space, and "1e-1", which would be 0.1. The remaining cases
    // cover empty values, options that need or exclude another option, an unknown option and an
    // option whose value is absent. A changed limit or wording has to be changed here as well,
    // because the messages are compared in full.
    const std::vector<RefusalCase> cases{
        {{"--races", "99999999999999999999"},
         "stonesprint: --races takes a whole number from 1 to 100000, not \"99999999999999999999\"\n"},
        {{"--races", "0"}, "stonesprint: --races takes a whole number from 1 to 100000, not \"0\"\n"},
        {{"--races", "100001"},
         "stonesprint: --races takes a whole number from 1 to 100000, not \"100001\"\n"},
        {{"--races", "+3"}, "stonesprint: --races takes a whole number from 1 to 100000, not \"+3\"\n"},
        {{"--races", "2.5"}, "stonesprint: --races takes a whole number from 1 to 100000, not \"2.5\"\n"},
        {{"--seed", "-1"},
         "stonesprint: --seed takes a whole number from 0 to 18446744073709551615, not \"-1\"\n"},
        {{"--seed", "18446744073709551616"},
         "stonesprint: --seed takes a whole number from 0 to 18446744073709551615, not "
         "\"18446744073709551616\"\n"},
        {{"--seed", "7 "},
         "stonesprint: --seed takes a whole number from 0 to 18446744073709551615, not \"7 \"\n"},
        {{"--level", "abc"}, "stonesprint: --level takes a level number from 1, not \"abc\"\n"},
        {{"--level", "0"}, "stonesprint: --level takes a level number from 1, not \"0\"\n"},
        {{"--level", "-1"}, "stonesprint: --level takes a level number from 1, not \"-1\"\n"},
        {{"--level", "2147483648"}, "stonesprint: --level takes a level number from 1, not \"2147483648\"\n"},
        {{"--level", ""}, "stonesprint: --level takes a level number from 1, not \"\"\n"},
        {{"--bot", "cautious"},
         "stonesprint: --bot takes careful, reckless, idle or timid, not \"cautious\"\n"},
        {{"--bot", "Reckless"},
         "stonesprint: --bot takes careful, reckless, idle or timid, not \"Reckless\"\n"},
        {{"--reaction", "-0.1"},
         "stonesprint: --reaction takes a number of seconds from 0 to 5, not \"-0.1\"\n"},
        {{"--reaction", "5.01"},
         "stonesprint: --reaction takes a number of seconds from 0 to 5, not \"5.01\"\n"},
        {{"--reaction", "1e-1"},
         "stonesprint: --reaction takes a number of seconds from 0 to 5, not \"1e-1\"\n"},
        {{"--reaction", "nan"},
         "stonesprint: --reaction takes a number of seconds from 0 to 5, not \"nan\"\n"},
        {{"--reaction", "0.2s"},
         "stonesprint: --reaction takes a number of seconds from 0 to 5, not \"0.2s\"\n"},
        {{"--reaction", "."}, "stonesprint: --reaction takes a number of seconds from 0 to 5, not \".\"\n"},
        {{"--data-dir", ""}, "stonesprint: --data-dir takes a folder, not \"\"\n"},
        {{"--plot", "win.svg"}, "stonesprint: --plot takes --balance with it, not \"win.svg\"\n"},
        {{"--balance", "--validate-levels"},
         "stonesprint: --balance takes no --validate-levels with it, not \"--validate-levels\"\n"},
        {{"--assets", "/no/such/folder"},
         "stonesprint: --assets takes an existing folder, not \"/no/such/folder\"\n"},
        // The picture's file is fine: what is missing is how many frames to draw first.
        {{"--screenshot", "x.png"},
         "stonesprint: --screenshot takes --frames with it, to know when to take the picture\n"},
        {{"--screenshot", "", "--frames", "3"},
         "stonesprint: --screenshot takes a PNG file and --frames with it, not \"\"\n"},
        // Without a picture or a script to end, a count of frames would be ignored by a headless race.
        {{"--frames", "120"}, "stonesprint: --frames takes --screenshot or --script with it, not \"120\"\n"},
        {{"--frames", "0", "--screenshot", "x.png"},
         "stonesprint: --frames takes a whole number from 1 to 1000000000, not \"0\"\n"},
        // The moments are logged for a listening test: a scripted run, whose mix goes to the disk driver.
        {{"--sound-log", "moments.jsonl"},
         "stonesprint: --sound-log takes a file, and --script with it, not \"moments.jsonl\"\n"},
        {{"--script", "race.txt", "--sound-log", ""},
         "stonesprint: --sound-log takes a file, and --script with it, not \"\"\n"},
        {{"--jobs", "4"}, "stonesprint: --jobs takes --balance with it, not \"4\"\n"},
        {{"--balance", "--jobs", "1025"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"1025\"\n"},
        {{"--frobnicate"},
         "stonesprint: The following argument was not expected: --frobnicate (see --help)\n"},
        {{"--races"}, "stonesprint: --races: 1 required N missing (see --help)\n"},
    };
    for (const RefusalCase& c : cases) {
        // Names the failing case by its first two arguments, or by one when it has no second.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // The case is const, so the extra argument goes into a copy.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        const Parsed parsed = Parse(args);
        // std::get throws when the variant holds the other type, so this must stop the test first.
        // It also ends the loop, and the cases after a failing one are then not run.
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
        EXPECT_EQ(std::get<int>(parsed.result), app::kBadCommandLine);
        EXPECT_EQ(parsed.err, c.line);
        EXPECT_EQ(parsed.out, "");
    }
}

// Help shares the int result with a refused command line. Only the status, 0 instead of
// kBadCommandLine, and the stream that carries the text tell them apart.
TEST(CommandLine, HelpNamesEveryOptionAndEveryBotWithItsHelpAndEndsTheRunWithStatusZero) {
    const Parsed parsed = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
    EXPECT_EQ(std::get<int>(parsed.result), 0);
    EXPECT_EQ(parsed.err, "");
    // Options that take a value are searched together with their placeholder, such as "--level N",
    // so dropping or renaming the placeholder fails as well.
    for (const char* option :
         {"--headless", "--bot NAME", "reckless", "careful", "idle", "--reaction SECONDS", "--level N",
          "--races N", "--seed S", "--data-dir DIR", "--json", "--assets DIR", "--balance", "--plot FILE.svg",
          "--validate-levels", "--scene FILE", "--help"}) {
        EXPECT_NE(parsed.out.find(option), std::string::npos) << option;
    }
    // The expected entries are built from the bot table, so a bot added there must appear in the
    // help as "name (help)" without a change to this test.
    for (const app::BotType& bot : app::BotTypes()) {
        const std::string entry = std::string(bot.name) + " (" + std::string(bot.help) + ")";
        EXPECT_NE(parsed.out.find(entry), std::string::npos) << entry;
    }
}

// A round trip through the table: the name goes in as text, is stored as a bot kind, and must come
// back as the same name. Nothing here lists the bots, so new rows are covered too.
TEST(CommandLine, EveryBotOfTheTableIsTakenByItsName) {
    for (const app::BotType& bot : app::BotTypes()) {
        SCOPED_TRACE(bot.name);
        const Parsed parsed = Parse({"--headless", "--bot", std::string(bot.name)});
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed.result)) << parsed.err;
        EXPECT_EQ(app::BotName(std::get<app::CommandLine>(parsed.result).run.bot), bot.name);
    }
}

// The counterpart of the refusal above, where --frames 120 stands alone: with a screenshot or a
// script beside it, the count is accepted and stored in the windowed settings.
TEST(CommandLine, AScreenshotOrAScriptRunTakesItsFrames) {
    const Parsed screenshot = Parse({"--screenshot", "/tmp/shot.png", "--frames", "120"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(screenshot.result)) << screenshot.err;
    EXPECT_EQ(std::get<app::CommandLine>(screenshot.result).windowed.frames, 120);
    EXPECT_EQ(std::get<app::CommandLine>(screenshot.result).windowed.screenshot,
              std::filesystem::path("/tmp/shot.png"));
    const Parsed script = Parse({"--script", "/tmp/race.txt", "--frames", "2000"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(script.result)) << script.err;
    EXPECT_EQ(std::get<app::CommandLine>(script.result).windowed.frames, 2000);
}

// WindowSeed gets the parsed line and a number that stands in for the clock, so the choice can be
// tested without reading a real clock. An explicit seed wins over everything, a scripted or
// screenshot run falls back to the fixed default of 1 and so can be repeated, and only a window
// played by hand takes the clock's number.
TEST(CommandLine, AWindowPlayedByHandTakesTheClocksSeedUnlessASeedIsGivenOrTheRunIsScripted) {
    struct SeedCase {
        std::vector<std::string> args;
        uint64_t seed;
    };
    // The clock value 987654321 differs from the default seed 1, so the result shows which source
    // was used. The case "--seed 1" matters most: its value equals the default, so it passes only
    // if the parser remembers that a seed was given. Comparing the seed with 1 would wrongly pick
    // the clock.
    const std::vector<SeedCase> cases{
        {{}, 987654321},
        {{"--window", "720x1280"}, 987654321},
        {{"--seed", "7"}, 7},
        {{"--seed", "1"}, 1},
        {{"--script", "/tmp/race.txt", "--frames", "20"}, 1},
        {{"--screenshot", "/tmp/shot.png", "--frames", "20"}, 1},
        {{"--script", "/tmp/race.txt", "--frames", "20", "--seed", "5"}, 5},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Parsed parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed.result)) << parsed.err;
        EXPECT_EQ(app::WindowSeed(std::get<app::CommandLine>(parsed.result), 987654321), c.seed);
    }
}

TEST(CommandLine, TheValuesGivenAndTheDefaults) {
    // No option besides --headless is given, so each value checked below is a default.
    const Parsed defaults = Parse({"--headless"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(defaults.result));
    const app::CommandLine& plain = std::get<app::CommandLine>(defaults.result);
    EXPECT_TRUE(plain.isHeadless);
    EXPECT_FALSE(plain.isJson);
    EXPECT_EQ(plain.run.bot, app::BotKind::Reckless);
    EXPECT_EQ(plain.run.races, 1);
    EXPECT_EQ(plain.run.seed, 1u);
    // An exact comparison works because 0.25 has an exact binary form; the same holds for 0.5
    // further down.
    EXPECT_EQ(plain.run.reactionSeconds, 0.25);
    EXPECT_FALSE(plain.run.startLevel) << "without --level the saved count is kept";
    EXPECT_FALSE(plain.run.staysOnLevel);
    EXPECT_FALSE(plain.dataDirectory);
    EXPECT_EQ(plain.scene, "scenes/main.json");

    // The default for --races depends on the mode: 1 in the plain run above, 50 once --balance is
    // given. The --plot option is accepted here because --balance accompanies it.
    const Parsed balance = Parse({"--balance", "--plot", "/tmp/win.svg"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(balance.result)) << balance.err;
    EXPECT_TRUE(std::get<app::CommandLine>(balance.result).isBalance);
    EXPECT_EQ(std::get<app::CommandLine>(balance.result).run.races, 50) << "a balance row plays 50 races";
    EXPECT_EQ(std::get<app::CommandLine>(balance.result).plot, std::filesystem::path("/tmp/win.svg"));

    const Parsed careful = Parse({"--bot", "careful", "--reaction", "0.5"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(careful.result)) << careful.err;
    EXPECT_EQ(std::get<app::CommandLine>(careful.result).run.bot, app::BotKind::Careful);
    EXPECT_EQ(std::get<app::CommandLine>(careful.result).run.reactionSeconds, 0.5);

    // Sets many options at once, two of them at their upper limit: 100000 races and seed
    // 18446744073709551615 must be accepted, while one more of either is refused in the test of
    // bad values.
    const Parsed given = Parse({"--headless", "--bot", "idle", "--level", "3", "--stay", "--races", "100000", "--seed",
                                "18446744073709551615", "--data-dir", "/tmp/somewhere", "--json", "--scene",
                                "scenes/other.json"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(given.result)) << given.err;
    const app::CommandLine& line = std::get<app::CommandLine>(given.result);
    EXPECT_EQ(line.run.bot, app::BotKind::Idle);
    // The number is kept as typed, counted from 1, while the run stores how many levels are
    // already completed, so 3 becomes 2. Code that uses startLevel must not subtract one again.
    EXPECT_EQ(line.level, 3);
    EXPECT_EQ(line.run.startLevel, 2) << "level 3 starts after two completed levels";
    EXPECT_TRUE(line.run.staysOnLevel);
    EXPECT_EQ(line.run.races, 100000);
    EXPECT_EQ(line.run.seed, UINT64_MAX);
    EXPECT_EQ(line.dataDirectory, std::filesystem::path("/tmp/somewhere"));
    EXPECT_TRUE(line.isJson);
    EXPECT_EQ(line.scene, "scenes/other.json");
}

}  // namespace
