// Record and replay: the lines a recording writes read back as the same run, a headless race replays to
// the same report, a killed recording never passes for a finished one, two runs never write one file, a
// full disk stops the run at once, and a replay that cannot be played (broken, too big, recorded on
// another version of a level) is refused with one line naming the file.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "engine/core/time.h"
#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"

// POSIX leaves it to the program to declare this. The last test hands it to `posix_spawn` so that
// the child gets this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game to its end. The outcome holds the exit status and the printed lines as vectors, so
// comparing a whole vector also checks that nothing else was printed.
app_test::ProcessOutcome Stonesprint(const std::vector<std::string>& args, const fs::path& folder) {
    return app_test::RunProcess(STONESPRINT_EXECUTABLE, args, folder);
}

// Binary mode keeps the bytes as they are on the disk, which matters where offsets and sizes are
// compared. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the text is on its way to a child process started next.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ReplayFile, TheLinesOfARecordingReadBackAsTheSameRunToTheTick) {
    app::Replay run;
    run.header.isWindowed = true;
    // The largest 64-bit unsigned number. A reader that went through a double or a signed integer
    // would not give it back.
    run.header.seed = 18446744073709551615ull;
    run.header.level = 7;
    run.header.races = 0;
    run.header.player = std::string(app::kWindowPlayer);
    run.header.reactionSeconds = 0.25;
    run.header.raceTimeLimit = app::kLongestRaceTimeLimit;
    run.header.staysOnLevel = true;
    run.header.scene = "scenes/main.json";
    run.header.files = {{"scenes/main.json", "0123456789abcdef"}, {"levels/level1.json", "fedcba9876543210"}};
    // Deltas a window measures are any number of ticks, not round fractions of a second.
    const std::vector<int64_t> ticks = {engine::Time::kDefaultHeadlessDeltaTicks, 29'999'999, 180'000'000, 1};
    // A frame keeps its delta as seconds in a double, so the text needs enough digits for
    // `ToTicks` to land on the same tick: 29,999,999 must not come back as 30,000,000.
    for (const int64_t frameTicks : ticks)
        run.frames.push_back({engine::Time::ToSeconds(frameTicks), {}});
    app::ReplayEvent screen;
    screen.kind = app::ReplayEventKind::Screen;
    screen.screenSize = {540, 1170};
    app::ReplayEvent down;
    down.kind = app::ReplayEventKind::Down;
    down.position = {270.33333f, 1e-7f};
    app::ReplayEvent second;
    second.kind = app::ReplayEventKind::Move;
    second.pointerId = 3;
    // A negative coordinate beside the largest finite float: both ends of what a position may hold
    // must survive the text.
    second.position = {-12.5f, 3.4028235e38f};
    app::ReplayEvent key;
    key.kind = app::ReplayEventKind::Key;
    key.key = "space";
    key.isDown = true;
    app::ReplayEvent up;
    up.kind = app::ReplayEventKind::Up;
    // One third has no finite decimal form, so it comes back equal only if enough digits are
    // written to pick out the same float.
    up.position = {1.0f / 3.0f, 585.0f};
    // Frames 0 and 2 get events while 1 and 3 stay empty, so reading must attach each event to its
    // own frame and keep the order within it.
    run.frames[0].events = {screen, down};
    run.frames[2].events = {key, second, up};

    const std::string text = app::ReplayText(run);

    std::string problem;
    // On refusal the parser returns nothing and puts the reason in `problem`, which the assertion
    // prints.
    const std::optional<app::Replay> read = app::ParseReplay(text, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->header, run.header);
    EXPECT_EQ(read->frames, run.frames);
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(engine::Time::ToTicks(read->frames[i].deltaSeconds), ticks[i]) << "frame " << i + 1;
}

// Runs the real executable twice, once to record and once to replay, and compares what the two
// print. GoogleTest builds a new fixture for each test, so each has its own `folder`. Recording
// and replaying use separate data folders inside it, so a replay cannot lean on saves the
// recording left behind.
class StonesprintReplay : public ::testing::Test {
protected:
    // A short headless race recorded to `file`; its report lines.
    std::vector<std::string> Record(const fs::path& file, const std::vector<std::string>& extra = {}) {
        // Without `--races` the run plays one race, so the report has two lines: the race and the
        // summary.
        std::vector<std::string> args = {"--headless", "--data-dir", (folder.Path() / "record-data").string(),
                                         "--record", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const app_test::ProcessOutcome outcome = Stonesprint(args, folder.Path());
        // `ASSERT_EQ` cannot be used in a function that returns a value, so a failed run is noted
        // and the test goes on. Tests that index the returned lines assert their count first.
        EXPECT_EQ(outcome.status, 0);
        return outcome.out;
    }
    // Names only the file and a data folder, since the recording's header carries the seed, level,
    // races and player. Repeated calls in one test share the same data folder.
    app_test::ProcessOutcome Replay(const fs::path& file, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--replay", file.string(), "--data-dir",
                                         (folder.Path() / "replay-data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Stonesprint(args, folder.Path());
    }

    app_test::TempFolder folder;
};

TEST_F(StonesprintReplay, AHeadlessRecordWithTheCarefulBotReplaysToTheSameReport) {
    const fs::path file = folder.Path() / "careful.jsonl";
    const std::vector<std::string> recorded =
        Record(file, {"--bot", "careful", "--seed", "11", "--races", "3"});
    // Three race lines and the summary.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_NE(recorded[0].find("bot careful"), std::string::npos) << recorded[0];
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".partial")) << "a finished recording keeps only its own name";

    const app_test::ProcessOutcome replayed = Replay(file);
    EXPECT_EQ(replayed.status, 0);
    // Wall time differs from run to run, so it is taken out of both reports. The rest, such as
    // places, race times, stone counts and game time, must match to the character.
    EXPECT_EQ(app_test::WithoutWallTime(replayed.out), app_test::WithoutWallTime(recorded));
    // A fresh data folder: the replay starts from the recorded level count, not from the saves it finds.
    const app_test::ProcessOutcome again = Replay(file, {"--json"});
    EXPECT_EQ(again.status, 0);
    ASSERT_EQ(again.out.size(), 4u);
    EXPECT_NE(again.out[0].find("\"bot\":\"careful\""), std::string::npos) << again.out[0];
}

// All three races must report level 3, both when recorded and when replayed, so the replay has to
// take over the choice to stay as well as the starting level.
TEST_F(StonesprintReplay, ARunThatStaysOnOneLevelReplaysOnThatLevel) {
    const fs::path file = folder.Path() / "stay.jsonl";
    const std::vector<std::string> recorded =
        Record(file, {"--bot", "careful", "--seed", "2", "--races", "3", "--level", "3", "--stay"});
    ASSERT_EQ(recorded.size(), 4u);
    for (size_t race = 0; race < 3; ++race)
        EXPECT_NE(recorded[race].find("level 3"), std::string::npos) << recorded[race];
    const app_test::ProcessOutcome replayed = Replay(file);
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(app_test::WithoutWallTime(replayed.out), app_test::WithoutWallTime(recorded));
}

TEST_F(StonesprintReplay, AReplayPlaysTheRecordedLevelAndLeavesTheDataFoldersProgressAlone) {
    const fs::path file = folder.Path() / "third.jsonl";
    const std::vector<std::string> recorded = Record(file, {"--bot", "careful", "--level", "3"});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_NE(recorded[0].find("level 3"), std::string::npos) << recorded[0];

    // The player's own progress: five levels done, in the folder the replay is told to use.
    const fs::path data = folder.Path() / "replay-data";
    // Made before the replay runs, because `Replay` passes this same folder as `--data-dir`.
    fs::create_directories(data);
    const std::string progress = "{\n    \"Level\": 5\n}\n";
    std::ofstream(data / "settings.json") << progress;
    const app_test::ProcessOutcome replayed = Replay(file);
    EXPECT_EQ(replayed.status, 0);
    // The recorded line says level 3, so a replay that started from the saved progress would
    // differ here.
    EXPECT_EQ(app_test::WithoutWallTime(replayed.out), app_test::WithoutWallTime(recorded));
    std::ifstream saved(data / "settings.json");
    // Compared byte for byte: even writing the same progress back in another layout would fail.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()), progress);
}

TEST_F(StonesprintReplay, AReplayRecordedOnAnotherVersionOfALevelIsRefusedNamingTheLevel) {
    const fs::path file = folder.Path() / "idle.jsonl";
    Record(file, {"--bot", "idle"});
    const fs::path assets = folder.Path() / "assets";
    // A copy is changed, so the shipped assets stay as they are. The recording above ran on the
    // shipped files; only the replay is pointed at the copy.
    fs::copy(STONESPRINT_ASSETS_DIR, assets, fs::copy_options::recursive);
    // One more byte at the end: the same level to the JSON reader, another file to the replay.
    std::ofstream(assets / "levels/level2.json", std::ios::app) << '\n';

    const app_test::ProcessOutcome outcome = Replay(file, {"--assets", assets.string()});
    // Status 2 stands for a replay or options that are refused; a recording that cannot be written
    // ends with status 1 in the tests further down.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              std::vector<std::string>{"stonesprint: " + file.string() +
                                       ": recorded on another version of levels/level2.json than "
                                       "the one shipped"});
    EXPECT_TRUE(outcome.out.empty());
}

// A level file may place templates of its own: the replay checks them as it checks the level.
TEST_F(StonesprintReplay, AReplayRecordedBeforeATemplateInsideALevelChangedIsRefusedNamingIt) {
    // Here both the recording and the replay use the copy, since the added template has to exist
    // when the recording is made.
    const fs::path assets = folder.Path() / "assets";
    fs::copy(STONESPRINT_ASSETS_DIR, assets, fs::copy_options::recursive);
    WriteFile(assets / "levels/marker.json", "{\"objects\": [{\"name\": \"Marker\"}]}\n");
    nlohmann::json level = nlohmann::json::parse(ReadFile(assets / "levels/level2.json"));
    // The level holds only a reference to the template, so a later change to marker.json leaves
    // the bytes of level2.json as they were.
    level["objects"][0]["children"].push_back({{"template", "levels/marker.json"}, {"name", "Marker"}});
    // This rewrites the whole level file in a new layout, so it has to happen before the recording
    // notes which version it ran on.
    WriteFile(assets / "levels/level2.json", level.dump(1));
    const fs::path file = folder.Path() / "idle.jsonl";
    Record(file, {"--bot", "idle", "--assets", assets.string()});
    EXPECT_NE(ReadFile(file).find("\"levels/marker.json\""), std::string::npos) << "the recording lists it";

    // Only the template changes after the recording. A check that compared level files without
    // following their references would let this replay through.
    std::ofstream(assets / "levels/marker.json", std::ios::app) << '\n';
    const app_test::ProcessOutcome outcome = Replay(file, {"--assets", assets.string()});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              std::vector<std::string>{"stonesprint: " + file.string() +
                                       ": recorded on another version of levels/marker.json than "
                                       "the one shipped"});
    EXPECT_TRUE(outcome.out.empty());
}

TEST_F(StonesprintReplay, BrokenReplayFilesAreRefusedWithOneLineAndStatusTwo) {
    const fs::path good = folder.Path() / "good.jsonl";
    // The cases below borrow the header of a real recording, so each is refused for the one thing
    // it breaks and not for a made-up header.
    Record(good, {"--bot", "idle"});
    const std::string text = ReadFile(good);
    const std::string header = text.substr(0, text.find('\n') + 1);
    const std::string frame = "{\"f\":1,\"dt\":0.016666666666666666}\n";
    const std::string end = "{\"end\":true,\"frames\":1}\n";
    // The end line is the last; without it, or cut inside a line, the recording did not finish.
    const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    // Every line ends in a newline, so the count is also the number of the last line. Five bytes
    // of the last line still count as that line, hence `lines` in the first message; dropping it
    // whole leaves `lines - 1`. The search for `lastLine` starts two characters from the end to
    // step over the final newline.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // Each case is a name, the file's text and the message expected after the file's name. Byte
    // positions count from 1 within the line: in {"f":1,"dt":} the closing brace is byte 13. 1e999
    // overflows a double and fails in the JSON parser, while 1e39 fits a double but not a float
    // and fails at the range check. The event name with a line break must be printed escaped, or
    // the message would not stay on one line.
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
        {"cut inside a line",
         {text.substr(0, lastLine + 5),
          "line " + std::to_string(lines) + ": cut short (no end of line): the recording did not finish"}},
        {"cut before its end line",
         {text.substr(0, lastLine), "ends after line " + std::to_string(lines - 1) +
                                        " without its end line: the recording did not finish"}},
        {"bad JSON",
         {header + "{\"f\":1,\"dt\":}\n" + end,
          "line 2: malformed JSON at byte 13: syntax error while parsing value - unexpected '}'; expected "
          "'[', "
          "'{', or a literal"}},
        {"a delta no number holds",
         {header + "{\"f\":1,\"dt\":1e999}\n" + end,
          "line 2: malformed JSON at byte 17: number overflow parsing '1e999'"}},
        {"a negative delta",
         {header + "{\"f\":1,\"dt\":-0.5}\n" + end,
          "line 2: \"dt\" must be a number of seconds from 0 to 1, not -0.5"}},
        {"a negative frame",
         {header + "{\"f\":-3,\"dt\":0.5}\n" + end,
          "line 2: \"f\" must be a whole number from 1 to 1000000000, not -3"}},
        {"a frame out of order",
         {header + frame + "{\"f\":3,\"dt\":0.5}\n" + end,
          "line 3: frame 3 follows frame 1 (frames come in order, one line each)"}},
        {"an unknown event kind",
         {header + frame + "{\"f\":1,\"e\":\"jump\",\"x\":1,\"y\":2}\n" + end,
          "line 3: unknown event \"jump\" (down, move, up, key, screen)"}},
        {"an event kind holding line breaks",
         {header + frame + "{\"f\":1,\"e\":\"ke\\ny\\u0007\"}\n" + end,
          "line 3: unknown event \"ke\\ny\\u0007\" (down, move, up, key, screen)"}},
        {"a pointer id one past the last allowed",
         {header + frame + "{\"f\":1,\"e\":\"down\",\"x\":1,\"y\":2,\"p\":64}\n" + end,
          "line 3: \"p\" must be a whole number from 0 to 63, not 64"}},
        {"a position no float holds",
         {header + frame + "{\"f\":1,\"e\":\"down\",\"x\":1e39,\"y\":2}\n" + end,
          "line 3: \"x\" is 1e+39, outside the range of a float"}},
        {"an unknown bot",
         {header.substr(0, header.find("\"idle\"")) + "\"fast\"" +
              header.substr(header.find("\"idle\"") + 6) + frame + end,
          "line 1: \"player\" must be careful, reckless, idle, timid or window"}},
        {"not a replay",
         {"{\"f\":1}\n", "line 1: not a Stone Sprint replay: the first line has no \"stonesprintReplay\""}},
        {"a scene outside the assets folder",
         {header.substr(0, header.find("\"scenes/main.json\"")) + "\"../main.json\"" +
              header.substr(header.find("\"scenes/main.json\"") + 18) + frame + end,
          "line 1: \"scene\" must be a path inside the assets folder, not \"../main.json\""}},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = folder.Path() / "broken.jsonl";
        // Every case overwrites the same file, so the expected messages differ only after its
        // name.
        WriteFile(file, contents.first);
        const app_test::ProcessOutcome outcome = Replay(file);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err,
                  std::vector<std::string>{"stonesprint: " + file.string() + ": " + contents.second});
        EXPECT_TRUE(outcome.out.empty());
    }

    // Larger than any recording: refused by its size, without being read.
    const fs::path huge = folder.Path() / "huge.jsonl";
    WriteFile(huge, text);
    // Growing the file pads it with zero bytes: 65 MiB is 68,157,440 bytes, one MiB over the limit
    // of 67,108,864. Its start is still a good recording, so the size is what sets it apart.
    fs::resize_file(huge, 65 * 1024 * 1024);
    const app_test::ProcessOutcome outcome = Replay(huge);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, std::vector<std::string>{"stonesprint: " + huge.string() +
                                                    ": the replay file is 68157440 bytes, over the limit of "
                                                    "67108864 for a replay file"});
}

// The file named here is never created, yet the message is about `--seed`: the options are judged
// before the file is looked for.
TEST_F(StonesprintReplay, OptionsThatWouldChangeTheRecordedRaceAreRefused) {
    const app_test::ProcessOutcome outcome = Replay(folder.Path() / "any.jsonl", {"--seed", "3"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, std::vector<std::string>{"stonesprint: --replay takes a file, whose run no --seed "
                                                    "changes, not \"" +
                                                    (folder.Path() / "any.jsonl").string() + "\""});
}

// The folder in the path does not exist, so opening the partial file fails. The message names both
// the file asked for and the `.partial` file that could not be opened.
TEST_F(StonesprintReplay, ARecordingThatCannotBeWrittenStopsTheRunWithOneLine) {
    const fs::path file = folder.Path() / "no such folder" / "race.jsonl";
    const app_test::ProcessOutcome outcome = Stonesprint(
        {"--headless", "--data-dir", (folder.Path() / "data").string(), "--record", file.string()},
        folder.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              std::vector<std::string>{"stonesprint: --record " + file.string() + ": cannot write " +
                                       file.string() + ".partial: No such file or directory"});
    // No race line was printed: the run stops before it reports a race.
    EXPECT_TRUE(outcome.out.empty());
}

// Starts the game and returns while it runs, unlike `Stonesprint`, which waits for the end.
// Collect the result with `WaitProcess`, giving it the same folder.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& folder,
            app_test::ResourceLimit limit = {}) {
    return app_test::SpawnProcess(STONESPRINT_EXECUTABLE, args, folder, limit);
}

TEST_F(StonesprintReplay, ASecondRunRecordingToTheSameFileIsRefusedAndTheFirstFinishesWhole) {
    const fs::path file = folder.Path() / "shared.jsonl";
    const fs::path partial = file.string() + ".partial";
    const fs::path first = folder.Path() / "first";
    // The first run gets a folder of its own, passed to both `Spawn` and `WaitProcess`, because
    // the second run uses the main folder while the first is still going.
    fs::create_directories(first);
    const pid_t pid = Spawn({"--headless", "--races", "3", "--seed", "4", "--data-dir",
                             (folder.Path() / "data1").string(), "--record", file.string()},
                            first);
    std::error_code error;
    // Waits up to 600 times 20 ms, 12 seconds, for the partial file to pass 10,000 bytes. On
    // failure `file_size` returns the largest value of its type, which also passes the size test,
    // so `error` has to be checked as well, after the call that sets it.
    for (int wait = 0; wait < 600 && !(fs::file_size(partial, error) > 10'000 && !error); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(error) << "the first run is recording";

    // The second run has its own data folder, so the recording's name is the one thing the two
    // runs share.
    const app_test::ProcessOutcome second =
        Stonesprint({"--headless", "--bot", "idle", "--data-dir", (folder.Path() / "data2").string(),
                     "--record", file.string()},
                    folder.Path());
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, std::vector<std::string>{"stonesprint: --record " + file.string() +
                                                   ": another run is recording to " + file.string() + " (" +
                                                   partial.string() + ")"});
    EXPECT_TRUE(second.out.empty());

    // Collected only after the second run was turned away, which shows that the refusal did not
    // disturb the first.
    const app_test::ProcessOutcome recorded = app_test::WaitProcess(pid, first);
    ASSERT_EQ(recorded.status, 0);
    ASSERT_EQ(recorded.out.size(), 4u);
    EXPECT_FALSE(fs::exists(partial));
    // The finished file is the first run's whole recording: it replays to the same report.
    const app_test::ProcessOutcome replayed = Replay(file);
    // The lines of standard error may be empty, so the first is read only when there is one.
    EXPECT_EQ(replayed.status, 0) << (replayed.err.empty() ? "" : replayed.err[0]);
    EXPECT_EQ(app_test::WithoutWallTime(replayed.out), app_test::WithoutWallTime(recorded.out));
}

// A partial file a killed run left is no other run's: the next run takes the name and finishes.
TEST_F(StonesprintReplay, APartialFileLeftByADeadRunIsTakenOverByTheNextRecording) {
    const fs::path file = folder.Path() / "again.jsonl";
    // A torn header without a line end. If the next run appended to it, the first line would stay
    // broken and the replay below would be refused, so a matching report shows that the leftover
    // was replaced.
    WriteFile(file.string() + ".partial", "{\"stonesprintReplay\":1,\"torn");
    const std::vector<std::string> recorded = Record(file, {"--bot", "idle"});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_FALSE(fs::exists(file.string() + ".partial"));
    const app_test::ProcessOutcome replayed = Replay(file);
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(app_test::WithoutWallTime(replayed.out), app_test::WithoutWallTime(recorded));
}

TEST_F(StonesprintReplay, AFullDiskStopsTheRecordingAtTheFirstFailedWriteAndKeepsThePartialFile) {
    const fs::path file = folder.Path() / "full.jsonl";
    const fs::path partial = file.string() + ".partial";
    // Room for the header and some seconds of frames, not for the first race.
    constexpr rlim_t kRoom = 16 * 1024;
    // RLIMIT_FSIZE caps how large a file the child may write, here 16,384 bytes, which stands in
    // for a full disk. A write past the cap raises SIGXFSZ, whose default action ends the process;
    // the run has to outlive that signal for the write to fail with "File too large" and the exit
    // status to be 1.
    const pid_t pid = Spawn({"--headless", "--races", "5", "--data-dir", (folder.Path() / "data").string(),
                             "--record", file.string()},
                            folder.Path(), {RLIMIT_FSIZE, kRoom});
    const app_test::ProcessOutcome outcome = app_test::WaitProcess(pid, folder.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              std::vector<std::string>{"stonesprint: --record " + file.string() + ": cannot write " +
                                       partial.string() + ": File too large"});
    EXPECT_TRUE(outcome.out.empty()) << "stopped in the first race, not after every race";
    // The name asked for appears only when a recording finishes; a stopped one keeps the
    // `.partial` name.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(partial)) << "kept for the bug report";
    const std::string kept = ReadFile(partial);
    EXPECT_LE(kept.size(), kRoom);
    // With position 0, `rfind` only tests the start of the text. The header has to be on the disk
    // already when the run stops.
    EXPECT_EQ(kept.rfind("{\"stonesprintReplay\":1,", 0), 0u);
}

// A killed process gets no chance to tidy up, so this checks what the recording looks like at any
// moment while it is written: under its partial name, and recognisably unfinished.
TEST_F(StonesprintReplay, AKilledRecordingLeavesOnlyItsPartialFileWhichIsNoReplay) {
    const fs::path file = folder.Path() / "killed.jsonl";
    const fs::path partial = file.string() + ".partial";
    // So many races that the run will not finish before it is killed. The strings are not const
    // because `posix_spawn` takes pointers to mutable characters.
    std::vector<std::string> arguments = {STONESPRINT_EXECUTABLE,
                                          "--headless",
                                          "--races",
                                          "100000",
                                          "--data-dir",
                                          (folder.Path() / "data").string(),
                                          "--record",
                                          file.string()};
    // Holds pointers into the strings of `arguments`, so that vector must stay unchanged until the
    // child has been started.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // `posix_spawn` finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing reads this run's output, so both streams go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // `posix_spawn` returns an error number instead of setting `errno`; 0 means the child was
    // started.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Killed once it is well into its races, as a crash would stop it.
    std::error_code error;
    // Waits up to 600 times 50 ms, 30 seconds, for 200,000 bytes. As above, a failed `file_size`
    // returns a huge number, so `error` must be clear too.
    for (int wait = 0; wait < 600 && !(fs::file_size(partial, error) > 200'000 && !error); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // SIGKILL cannot be caught, so no code of the game runs after it, neither to rename the file
    // nor to remove it.
    kill(pid, SIGKILL);
    // Waits until the process is gone, so the files checked next no longer change, and leaves no
    // zombie behind.
    waitpid(pid, nullptr, 0);

    EXPECT_FALSE(fs::exists(file)) << "only a finished recording has the name asked for";
    ASSERT_TRUE(fs::exists(partial));
    const app_test::ProcessOutcome outcome = Replay(partial);
    EXPECT_EQ(outcome.status, 2);
    ASSERT_EQ(outcome.err.size(), 1u);
    // The kill may land inside a line or between two lines, which gives different messages with
    // different line numbers. Only the file's name at the start and the shared ending are fixed,
    // so only those are checked.
    EXPECT_EQ(outcome.err[0].rfind("stonesprint: " + partial.string() + ": ", 0), 0u) << outcome.err[0];
    EXPECT_TRUE(outcome.err[0].ends_with("the recording did not finish")) << outcome.err[0];
}

}  // namespace
