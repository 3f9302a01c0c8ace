// A scripted race in a real window under a virtual display (Xvfb, Mesa's software OpenGL), recorded with
// --record and replayed headless: the replay reports the same race, because it feeds the same input at the
// same frames with the same deltas. Skipped, with the reason, only where Xvfb cannot start.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"
#include "tests/engine/gl/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowedReplay, AScriptedWindowedRaceReplaysHeadlessToTheSameRaceLine) {
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;

    // TAP TO PLAY, the joystick pushed forward until the watcher has looked, then the Space key's finger.
    const fs::path script = folder.Path() / "race.txt";
    std::ofstream(script) << "45 tap 270 585\n70 down 270 1000\n72 drag 270 950\n900 up\n"
                             "905 key space down\n1300 key space up\n";
    const fs::path record = folder.Path() / "window.jsonl";
    const app_test::ProcessOutcome windowed =
        app_test::RunProcess(STONESPRINT_EXECUTABLE,
                             {"--script", script.string(), "--frames", "2000", "--seed", "3", "--data-dir",
                              (folder.Path() / "window-data").string(), "--record", record.string()},
                             folder.Path());
    ASSERT_EQ(windowed.status, 0) << (windowed.err.empty() ? "" : windowed.err.back());
    // The race is decided within the frames: the window reports it as the headless runner would.
    ASSERT_EQ(windowed.out.size(), 1u);
    EXPECT_EQ(windowed.out[0].rfind("Race 1: level 1, bot window, ", 0), 0u) << windowed.out[0];

    // What the window received, as it received it: the tap in frame 45 (window pixels turned to the UI's,
    // origin bottom-left), and the key together with the press it made.
    std::ifstream lines(record);
    std::string text((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("{\"f\":1,\"e\":\"screen\",\"w\":540,\"h\":1170}\n"), std::string::npos);
    EXPECT_NE(text.find("{\"f\":45,\"e\":\"down\",\"x\":270.0,\"y\":585.0}\n"), std::string::npos);
    EXPECT_NE(text.find("{\"f\":70,\"e\":\"down\",\"x\":270.0,\"y\":170.0}\n"), std::string::npos);
    EXPECT_NE(text.find("{\"f\":905,\"e\":\"key\",\"key\":\"space\",\"down\":true}\n"), std::string::npos);
    EXPECT_NE(text.find("{\"end\":true,\"frames\":2000}\n"), std::string::npos);

    const app_test::ProcessOutcome replayed = app_test::RunProcess(
        STONESPRINT_EXECUTABLE,
        {"--replay", record.string(), "--data-dir", (folder.Path() / "replay-data").string()}, folder.Path());
    EXPECT_EQ(replayed.status, 0);
    ASSERT_EQ(replayed.out.size(), 2u) << "one race and the summary";
    EXPECT_EQ(replayed.out[0], windowed.out[0]);
    EXPECT_TRUE(replayed.out[1].starts_with("1 race, ")) << replayed.out[1];
}

// --level in a window: the race that starts is on that level, and a recording says so for its replay.
TEST(WindowedReplay, AWindowedRunStartsOnTheLevelGiven) {
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;
    const fs::path script = folder.Path() / "tap.txt";
    std::ofstream(script) << "45 tap 270 585\n";
    const fs::path data = folder.Path() / "window-data";
    const fs::path record = folder.Path() / "level3.jsonl";
    const app_test::ProcessOutcome windowed = app_test::RunProcess(
        STONESPRINT_EXECUTABLE,
        {"--script", script.string(), "--frames", "90", "--level", "3", "--data-dir", data.string(), "--record",
         record.string()},
        folder.Path());
    ASSERT_EQ(windowed.status, 0) << (windowed.err.empty() ? "" : windowed.err.back());
    std::ifstream analytics(data / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(analytics, first));
    EXPECT_NE(first.find("\"event\": \"level_started\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"level\": \"3\""), std::string::npos) << first;
    std::ifstream lines(record);
    std::string header;
    ASSERT_TRUE(std::getline(lines, header));
    EXPECT_NE(header.find("\"level\":2,"), std::string::npos) << "level 3 is a saved count of 2: " << header;
}

TEST(WindowedReplay, AReplayInAWindowPlaysTheRecordedLevelNotTheDataFolders) {
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;

    // A careful headless race of the third level, then its replay in a window whose data folder is five
    // levels on: the window plays the third level and the player's progress stays at five.
    const fs::path record = folder.Path() / "third.jsonl";
    const app_test::ProcessOutcome recorded = app_test::RunProcess(
        STONESPRINT_EXECUTABLE,
        {"--headless", "--bot", "careful", "--level", "3", "--data-dir", (folder.Path() / "record-data").string(),
         "--record", record.string()},
        folder.Path());
    ASSERT_EQ(recorded.status, 0);
    ASSERT_FALSE(recorded.out.empty());
    EXPECT_NE(recorded.out[0].find("level 3"), std::string::npos) << recorded.out[0];

    const fs::path data = folder.Path() / "window-data";
    fs::create_directories(data);
    const std::string progress = "{\n    \"Level\": 5\n}\n";
    std::ofstream(data / "settings.json") << progress;
    const app_test::ProcessOutcome replayed = app_test::RunProcess(
        STONESPRINT_EXECUTABLE, {"--replay", record.string(), "--window", "--data-dir", data.string()},
        folder.Path());
    ASSERT_EQ(replayed.status, 0) << (replayed.err.empty() ? "" : replayed.err.back());
    ASSERT_FALSE(replayed.out.empty());
    EXPECT_NE(replayed.out[0].find("level 3"), std::string::npos) << replayed.out[0];
    std::ifstream saved(data / "settings.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()), progress);
}

}  // namespace
