// The windowed run's inputs from the command line: scripts of timed actions (every action, comments,
// frame order, and one clear error line for each kind of bad line) and the window size.

#include <gtest/gtest.h>

#include "app/windowed_options.h"
#include "app/windowed_script.h"
#include "engine/core/log.h"

namespace app {
namespace {

TEST(WindowedScript, EveryActionIsReadWithItsFrameAndPosition) {
    const std::string text =
        "# a tap, a held drag and the keys\n"
        "\n"
        "30 tap 270 585\n"
        "60 down 270 1000\n"
        "  61   drag 270.5 900\t\n"
        "90 up\n"
        "91 up 10 20\n"
        "10 key space down\n"
        "12 key up up\n"
        "13 key escape down\n"
        "14 key f1 down\r\n";
    const auto actions = ParseScript(text, "race.txt");
    ASSERT_TRUE(actions);
    const std::vector<ScriptAction> expected = {
        {10, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::Space},
        {12, ScriptActionKind::KeyUp, {0, 0}, false, ScriptKey::Up},
        {13, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::Escape},
        {14, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::F1},
        {30, ScriptActionKind::Tap, {270, 585}, true},
        {60, ScriptActionKind::Down, {270, 1000}, true},
        {61, ScriptActionKind::Drag, {270.5f, 900}, true},
        {90, ScriptActionKind::Up, {0, 0}, false},
        {91, ScriptActionKind::Up, {10, 20}, true},
    };
    EXPECT_EQ(*actions, expected);
}

TEST(WindowedScript, ActionsOfOneFrameKeepTheirWrittenOrder) {
    const auto actions = ParseScript("5 down 1 1\n5 drag 2 2\n3 tap 9 9\n5 up\n", "order.txt");
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->size(), 4u);
    EXPECT_EQ((*actions)[0].kind, ScriptActionKind::Tap);
    EXPECT_EQ((*actions)[1].kind, ScriptActionKind::Down);
    EXPECT_EQ((*actions)[2].kind, ScriptActionKind::Drag);
    EXPECT_EQ((*actions)[3].kind, ScriptActionKind::Up);
}

TEST(WindowedScript, ABadLineIsOneErrorNamingTheFileAndTheLine) {
    struct Case {
        std::string line;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"down 1 2", "a line starts with its frame, a whole number from 1"},
        {"0 tap 1 2", "a line starts with its frame, a whole number from 1"},
        {"1.5 tap 1 2", "a line starts with its frame, a whole number from 1"},
        {"7", "the frame is not followed by an action"},
        {"7 jump 1 2", "unknown action 'jump' (down, drag, up, tap, key)"},
        {"7 down 1", "'down' takes a position: X Y"},
        {"7 tap 1 2 3", "'tap' takes a position: X Y"},
        {"7 drag x 2", "a position is two numbers of pixels, not negative"},
        {"7 down -1 2", "a position is two numbers of pixels, not negative"},
        {"7 up 1", "'up' takes no position or one: X Y"},
        {"7 key space", "'key' takes a key and down or up: key space down"},
        {"7 key space pressed", "'key' takes a key and down or up: key space down"},
        {"7 key enter down", "unknown key 'enter' (space, up, escape, f1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine::LogCapture log;
        EXPECT_FALSE(ParseScript("1 tap 5 5\n# fine so far\n" + c.line + "\n2 up\n", "bad.txt"));
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"bad.txt:3: " + c.error});
    }
}

TEST(WindowedScript, AMissingFileIsOneErrorLine) {
    engine::LogCapture log;
    EXPECT_FALSE(LoadScript("/nonexistent/race.txt"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"/nonexistent/race.txt: the script cannot be read"});
}

TEST(WindowSize, WidthByHeightWithinSensibleBounds) {
    EXPECT_EQ(ParseWindowSize("540x1170"), glm::ivec2(540, 1170));
    EXPECT_EQ(ParseWindowSize("1080X2340"), glm::ivec2(1080, 2340));
    EXPECT_EQ(ParseWindowSize("64x64"), glm::ivec2(64, 64));
    for (const char* bad : {"", "540", "540x", "x1170", "540*1170", " 540x1170", "540x1170 ", "63x100",
                            "100x99999", "-540x1170", "540x1170x2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseWindowSize(bad));
    }
}

}  // namespace
}  // namespace app
