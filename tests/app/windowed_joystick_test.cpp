// The floating joystick through the real executable in a window under a virtual display (Xvfb, Mesa's
// software OpenGL): a finger held and pushed forward far from where the joystick idles runs the player, as
// does one pushed in the very frame it came down, and the same finger in the top third of the screen leaves
// it standing. Each window's input is recorded and replayed headless with a trace of where every racer was.
// Skipped, with the reason, only where Xvfb cannot start.

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"
#include "tests/engine/gl/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

struct HoldCase {
    std::string name;
    // Where the finger goes down and where it is pushed to, in the 540 x 1170 window's pixels.
    int x;
    int y;
    int pushedY;
    // The frame of the push; the press is on frame 70.
    int pushFrame;
    bool isRunning;
};

// How far the player's racer went along the track in the trace, and whether it was ever running.
struct PlayerPath {
    double forward = 0.0;
    bool wasRunning = false;
    int samples = 0;
};

PlayerPath ReadPlayerPath(const fs::path& trace) {
    PlayerPath path;
    std::ifstream lines(trace);
    double startZ = 0.0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json sample = nlohmann::json::parse(line, nullptr, false);
        if (!sample.is_object() || sample.value("racer", "") != "YOU")
            continue;
        const double z = sample.value("z", 0.0);
        if (path.samples++ == 0)
            startZ = z;
        path.forward = std::max(path.forward, z - startZ);
        path.wasRunning = path.wasRunning || sample.value("state", "") == "running";
    }
    return path;
}

TEST(WindowedJoystick, AFingerHeldAnywhereInTheLowerTwoThirdsRunsAndInTheTopThirdDoesNothing) {
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;

    // The joystick idles at the bottom centre, about (270, 998); the first presses are far from it, the
    // last one right on it with its push in the same frame, as a fast thumb gives both to one frame.
    const std::vector<HoldCase> cases = {
        {"left-middle", 100, 650, 600, 72, true},
        {"right-low", 470, 1120, 1070, 72, true},
        {"top-third", 100, 250, 200, 72, false},
        {"pushed-in-the-press-frame", 270, 998, 948, 70, true},
    };
    std::vector<std::future<app_test::ProcessOutcome>> windows;
    for (const HoldCase& c : cases) {
        const fs::path run = folder.Path() / c.name;
        fs::create_directories(run);
        std::ofstream(run / "hold.txt") << "45 tap 270 585\n70 down " << c.x << ' ' << c.y << '\n'
                                        << c.pushFrame << " drag " << c.x << ' ' << c.pushedY << '\n';
        // Two seconds of holding, before seed 1's watcher first looks.
        windows.push_back(std::async(std::launch::async, [run] {
            return app_test::RunProcess(
                STONESPRINT_EXECUTABLE,
                {"--script", (run / "hold.txt").string(), "--frames", "200", "--seed", "1", "--data-dir",
                 (run / "window-data").string(), "--record", (run / "window.jsonl").string()},
                run);
        }));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const HoldCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const app_test::ProcessOutcome window = windows[i].get();
        ASSERT_EQ(window.status, 0) << (window.err.empty() ? "" : window.err.back());
        const fs::path run = folder.Path() / c.name;
        const app_test::ProcessOutcome replay = app_test::RunProcess(
            STONESPRINT_EXECUTABLE,
            {"--replay", (run / "window.jsonl").string(), "--trace", (run / "trace.jsonl").string(),
             "--data-dir", (run / "replay-data").string()},
            run);
        ASSERT_EQ(replay.status, 0) << (replay.err.empty() ? "" : replay.err.back());
        const PlayerPath path = ReadPlayerPath(run / "trace.jsonl");
        ASSERT_GT(path.samples, 10) << "the trace follows the race";
        EXPECT_EQ(path.wasRunning, c.isRunning);
        if (c.isRunning)
            EXPECT_GT(path.forward, 3.0) << "the player ran up the track";
        else
            EXPECT_LT(path.forward, 0.01) << "the player stayed at the start";
    }
}

}  // namespace
