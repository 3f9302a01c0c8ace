// The windowed run's inputs from the command line: scripts of timed actions (every action, comments,
// frame order, one clear error line for each kind of bad line or file) and the window size.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/windowed_options.h"
#include "app/windowed_script.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "tests/app/temp_folder.h"
#include "tests/engine/core/hostile_files.h"

namespace app {
namespace {

// The lines are written out of frame order and the result must come back sorted: the keys of
// frames 10 to 15 stand last in the text but first in the list. The text also covers what a
// hand-written file may hold: a comment, a blank line, leading and repeated spaces, a trailing tab
// and a CRLF ending.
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
        "14 key f1 down\r\n"
        "15 key f5 up\n";
    const auto actions = ParseScript(text, "race.txt");
    ASSERT_TRUE(actions);
    // The flag after the position tells whether the line gave one. That keeps "90 up", which has
    // none and leaves {0, 0}, apart from "91 up 10 20", and from a finger lifted at the corner
    // pixel 0 0.
    const std::vector<ScriptAction> expected = {
        {10, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::Space},
        {12, ScriptActionKind::KeyUp, {0, 0}, false, ScriptKey::Up},
        {13, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::Escape},
        {14, ScriptActionKind::KeyDown, {0, 0}, false, ScriptKey::F1},
        {15, ScriptActionKind::KeyUp, {0, 0}, false, ScriptKey::F5},
        {30, ScriptActionKind::Tap, {270, 585}, true},
        {60, ScriptActionKind::Down, {270, 1000}, true},
        {61, ScriptActionKind::Drag, {270.5f, 900}, true},
        {90, ScriptActionKind::Up, {0, 0}, false},
        {91, ScriptActionKind::Up, {10, 20}, true},
    };
    EXPECT_EQ(*actions, expected);
}

// Sorting by frame has to be stable. Frame 3 moves to the front, while the three actions of frame
// 5 stay down, drag, up; another order would drag or lift a finger that is not yet down.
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
        {"7 jump 1 2", "unknown action \"jump\" (down, drag, up, tap, key)"},
        // A terminal would act on the escape bytes of a file printed raw.
        {"7 \x1b[2Jdown 1 2", "unknown action \"\\u001b[2Jdown\" (down, drag, up, tap, key)"},
        {"7 key sp\ace down", "unknown key \"sp\\u0007ce\" (space, up, escape, f1, f5)"},
        {"7 key \xff down", "unknown key \"\xef\xbf\xbd\" (space, up, escape, f1, f5)"},
        {"7 down 1", "'down' takes a position: X Y"},
        {"7 tap 1 2 3", "'tap' takes a position: X Y"},
        {"7 drag x 2", "a position is two numbers of pixels, from 0 to under 2147483648"},
        {"7 down -1 2", "a position is two numbers of pixels, from 0 to under 2147483648"},
        {"7 tap 1 inf", "a position is two numbers of pixels, from 0 to under 2147483648"},
        // A window event holds 32-bit whole numbers: these would not fit.
        {"7 tap 2147483648 2", "a position is two numbers of pixels, from 0 to under 2147483648"},
        {"7 up 1 2147483647", "a position is two numbers of pixels, from 0 to under 2147483648"},
        {"7 drag 1e30 5", "a position is two numbers of pixels, from 0 to under 2147483648"},
        {"7 up 1", "'up' takes no position or one: X Y"},
        {"7 key space", "'key' takes a key and down or up: key space down"},
        {"7 key space pressed", "'key' takes a key and down or up: key space down"},
        {"7 key enter down", "unknown key \"enter\" (space, up, escape, f1, f5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so that one case's error is not counted in the next.
        engine::LogCapture log;
        // The bad line stands third, after a good action and a comment, so the number in the error
        // shows that comment lines are counted too. The good lines around it do not save the
        // script: one bad line refuses it all.
        EXPECT_FALSE(ParseScript("1 tap 5 5\n# fine so far\n" + c.line + "\n2 up\n", "bad.txt"));
        // Comparing the whole list also fails on a second error, such as one caused by reading on
        // after the bad line.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"bad.txt:3: " + c.error});
    }
}

TEST(WindowedScript, PositionsUpToTheLargestAWindowEventHoldsAreTaken) {
    // 2147483520 is the largest float under 2^31.
    const auto actions = ParseScript("1 tap 0 2147483520\n", "edge.txt");
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->front().position, glm::vec2(0.0f, 2147483520.0f));
}

// Each parameter brings a function that makes the file, one that words the expected problem, and a
// label for the test's name.
class HostileScriptFile : public ::testing::TestWithParam<engine::testing::HostileFile> {};

// Read as every other input is: a pipe, a device or a folder is refused without waiting on it or
// reading it to the end, and a file past the limit is not read whole.
TEST_P(HostileScriptFile, IsRefusedWithOneErrorLineNamingTheFile) {
    app_test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "race.txt";
    const size_t limit = engine::MaxFileBytes(engine::FileKind::InputScript);
    GetParam().make(file, limit);
    engine::LogCapture log;
    EXPECT_FALSE(LoadScript(file));
    // The path is followed directly by the problem, with no line number, because the file is
    // refused before any line is parsed.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  file.string() + ": " +
                  GetParam().problem(engine::FileKindName(engine::FileKind::InputScript), limit)});
}

INSTANTIATE_TEST_SUITE_P(Files, HostileScriptFile, ::testing::ValuesIn(engine::testing::UnreadableFiles()),
                         [](const ::testing::TestParamInfo<engine::testing::HostileFile>& info) {
                             // The label becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.label);
                         });

TEST(WindowedScript, AFileJustUnderTheLimitIsRead) {
    app_test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "long.txt";
    const std::string line = "1 tap 5 5\n";
    const size_t limit = engine::MaxFileBytes(engine::FileKind::InputScript);
    std::string text;
    // Adds whole lines while the next one still fits. A line is 10 bytes, so a limit of 1005 would
    // give 1000 bytes and 100 actions.
    while (text.size() + line.size() <= limit)
        text += line;
    // Binary mode keeps the size on disk equal to the text's, and the temporary stream is closed
    // at the end of this statement, before the file is read.
    std::ofstream(file, std::ios::binary) << text;
    engine::LogCapture log;
    const auto actions = LoadScript(file);
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->size(), text.size() / line.size());
    EXPECT_TRUE(log.Errors().empty());
}

// Scripts that once printed a terminal's escape bytes raw or cast positions no window event holds: each
// is refused with one line naming the file, without a control byte in it.
TEST(WindowedScript, FuzzRegressionsAreRefusedWithOneCleanLine) {
    // The parent is the folder next to the assets only if the macro's path has no trailing slash;
    // with one, parent_path() would merely strip it.
    const std::filesystem::path folder =
        std::filesystem::path(STONESPRINT_ASSETS_DIR).parent_path() / "fuzz" / "regressions" / "input_script";
    size_t inputs = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        engine::LogCapture log;
        EXPECT_FALSE(LoadScript(entry.path()));
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        // Searching back from position 0 matches only at the start of the line. The ":1: " means
        // that an input added to this folder must have its bad line first.
        EXPECT_EQ(line.rfind(entry.path().string() + ":1: ", 0), 0u) << line;
        // The cast keeps bytes above 0x7f, such as the 0xef that begins a replacement character,
        // from turning negative where char is signed.
        for (const char byte : line)
            EXPECT_GE(static_cast<unsigned char>(byte), 0x20u) << line;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(inputs, 0u);
}

// Either case of the x is taken, and 64 is the smallest side: 64x64 passes and 63x100 does not.
TEST(WindowSize, WidthByHeightWithinSensibleBounds) {
    EXPECT_EQ(ParseWindowSize("540x1170"), glm::ivec2(540, 1170));
    EXPECT_EQ(ParseWindowSize("1080X2340"), glm::ivec2(1080, 2340));
    EXPECT_EQ(ParseWindowSize("64x64"), glm::ivec2(64, 64));
    // The whole text has to match, so a space at either end, a sign or a third number refuses it
    // instead of being skipped.
    for (const char* bad : {"", "540", "540x", "x1170", "540*1170", " 540x1170", "540x1170 ", "63x100",
                            "100x99999", "-540x1170", "540x1170x2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseWindowSize(bad));
    }
}

}  // namespace
}  // namespace app
