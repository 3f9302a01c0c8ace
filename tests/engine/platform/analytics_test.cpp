// The analytics SDK layer: the file written for a start and a finish, extra properties, appending,
// unwritable folders, and the in-memory recorder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "tests/engine/core/file_size_limit.h"

namespace engine {
namespace {

// Feeds level events into a sink that appends JSON lines to a file, then reads the file back as
// raw text, where spelling and field order matter, or as parsed JSON, where values and types do.
// The fixture gives each test its own data directory and a clock the test sets by hand, so
// expected lines can be written out in full. Failures are provoked with real file system obstacles
// and judged by the captured error lines. The last tests use the in-memory recorder and the swap
// from it to the file sink through the platform services.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> lines;
    // A file that cannot be opened gives an empty list, and a last line without a newline still
    // counts, so a torn line would show up here.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    // The parser throws on malformed text, so a half-written line fails the test instead of being
    // skipped.
    for (const std::string& line : ReadLines(file))
        events.push_back(nlohmann::json::parse(line));
    return events;
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    Harness harness;
    // The fraction .5 is exact in binary, so the time prints without rounding noise.
    double now = 1700000000.5;
    // The lambda holds the fixture's address, not the time, so changing now between two events
    // moves the stamp of the second.
    FileAnalyticsSdk::Clock clock = [this] { return now; };
    // Built from harness, which must therefore stay declared above it: members are initialised in
    // declaration order.
    std::filesystem::path file = harness.DataDirectory() / "analytics.jsonl";
};

TEST_F(FileAnalyticsTest, AStartAndAFinishWriteOneJsonLineEachFlushedAtOnce) {
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);
    EXPECT_EQ(analytics.File(), file);
    analytics.LevelStarted("1");
    // The sink is still alive here, so a line that waited for its destructor to flush would be
    // missed.
    ASSERT_EQ(ReadLines(file).size(), 1u) << "the event is on disk before the call returns";
    // 1700000000.5 + 42.25 is 1700000042.75, also exact in binary.
    now += 42.25;
    analytics.LevelFinished(true, 0.0f, "1");

    const std::vector<nlohmann::json> events = ReadEvents(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              nlohmann::json::parse(R"({"event": "level_started", "level": "1", "time": 1700000000.5})"));
    EXPECT_EQ(events[1], nlohmann::json::parse(R"({"event": "level_finished", "level": "1", "score": 0.0,
                                                   "completed": true, "time": 1700000042.75})"));
    EXPECT_TRUE(events[0]["level"].is_string());
    // The JSON library treats 0 and 0.0 as equal, so the comparison above would pass for an
    // integer score; the type needs its own check.
    EXPECT_TRUE(events[1]["score"].is_number_float());
    EXPECT_TRUE(events[1]["completed"].is_boolean());
    // The lines read as documented, standard fields in a fixed order.
    EXPECT_EQ(ReadLines(file)[0], R"({"event": "level_started", "level": "1", "time": 1700000000.5})");
    EXPECT_EQ(
        ReadLines(file)[1],
        R"({"event": "level_finished", "level": "1", "score": 0.0, "completed": true, "time": 1700000042.75})");
}

TEST_F(FileAnalyticsTest, ALostLevelAndAFractionalScoreKeepTheirValues) {
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);
    // Widened to double, 0.1f is about 0.10000000149, so the expected 0.1 holds only if the score
    // is written in its short float form.
    analytics.LevelFinished(false, 0.1f, "12");
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0],
        R"({"event": "level_finished", "level": "12", "score": 0.1, "completed": false, "time": 1700000000.5})");
}

TEST_F(FileAnalyticsTest, ExtraPropertiesFollowTheStandardFieldsWithTheirTypes) {
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);
    // The properties are given out of alphabetical order on purpose: mode, attempt, speed,
    // tutorial come out as attempt, mode, speed, tutorial.
    analytics.LevelStarted("3", {{"mode", "replay"}, {"attempt", 2}, {"speed", 1.5}, {"tutorial", true}});
    analytics.LevelFinished(true, 3.0f, "3", {{"place", 1}});

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text because parsing into nlohmann::json sorts the keys and would hide the order
    // in the file.
    EXPECT_EQ(lines[0], R"({"event": "level_started", "level": "3", "time": 1700000000.5, "attempt": 2, )"
                        R"("mode": "replay", "speed": 1.5, "tutorial": true})");
    const nlohmann::json finished = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(finished["place"], 1);
    EXPECT_TRUE(finished["place"].is_number_integer());
    EXPECT_EQ(finished["score"], 3.0);
}

TEST_F(FileAnalyticsTest, APropertyNamedLikeAStandardFieldIsLeftOutWithOneLine) {
    LogCapture log;
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);
    // "score" is no field of a start, so there it is an ordinary property.
    analytics.LevelStarted("1", {{"level", "99"}, {"score", 5}});
    const std::vector<nlohmann::json> events = ReadEvents(file);
    ASSERT_EQ(events.size(), 1u);
    // Had the property been written as a second "level" after the standard one, the parser would
    // keep the later value and this would read "99".
    EXPECT_EQ(events[0]["level"], "1");
    EXPECT_EQ(events[0]["score"], 5);
    // Comparing the whole list also proves that "score" caused no complaint.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Analytics: the property \"level\" of level_started has the name of a standard field "
                  "and is left out"});
}

TEST_F(FileAnalyticsTest, ANewSessionAppendsToTheEventsAlreadyThere) {
    // Each temporary sink is destroyed at the end of its statement, so the second one opens a file
    // left by a finished session.
    FileAnalyticsSdk(harness.DataDirectory(), clock).LevelStarted("1");
    FileAnalyticsSdk(harness.DataDirectory(), clock).LevelStarted("2");
    const std::vector<nlohmann::json> events = ReadEvents(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["level"], "1");
    EXPECT_EQ(events[1]["level"], "2");
}

TEST_F(FileAnalyticsTest, AMissingDataDirectoryIsCreated) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const std::filesystem::path directory = harness.DataDirectory() / "not" / "yet";
    FileAnalyticsSdk analytics(directory, clock);
    analytics.LevelStarted("1");
    EXPECT_EQ(ReadEvents(directory / "analytics.jsonl").size(), 1u);
}

TEST_F(FileAnalyticsTest, TheTimeFieldCarriesMilliseconds) {
    // 2023-11-14 22:13:20 UTC is 1700000000 s after the epoch; the microseconds are below the field's grain.
    using namespace std::chrono;
    // 22:13:20 is 80000 s into the day, and the 19675 days before it make 1699920000 s, together
    // 1700000000. The remaining 0.123456 s must come out as .123.
    const system_clock::time_point at = sys_days{year{2023} / November / 14} + hours{22} + minutes{13} +
                                        seconds{20} + milliseconds{123} + microseconds{456};
    FileAnalyticsSdk analytics(harness.DataDirectory(),
                               [at] { return FileAnalyticsSdk::SecondsSinceEpoch(at); });
    analytics.LevelStarted("1");
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"event": "level_started", "level": "1", "time": 1700000000.123})");
}

TEST_F(FileAnalyticsTest, TheDefaultClockIsTheWallClockInSecondsSinceTheEpoch) {
    FileAnalyticsSdk analytics(harness.DataDirectory());
    // Whole seconds are read on both sides of the event, so its stamp has to fall between them,
    // give or take the slack below.
    const std::time_t before = std::time(nullptr);
    analytics.LevelStarted("1");
    const std::time_t after = std::time(nullptr);
    const double time = ReadEvents(file).at(0)["time"].get<double>();
    // The C library's own count of whole seconds, which shares no code with ours.
    EXPECT_GE(time, static_cast<double>(before) - 1.0);
    // std::time drops the fraction, so a stamp taken at 100.9 may meet an after of 100; the extra
    // second allows for that.
    EXPECT_LE(time, static_cast<double>(after) + 1.0);
}

TEST_F(FileAnalyticsTest, APropertyNameThatIsNotUtf8IsLeftOutWithOneLine) {
    LogCapture log;
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);

    // Its name used to make the JSON writer throw from inside the event and end the game.
    analytics.LevelFinished(true, 1.0f, "2", {{"lap\xff", 3}, {"mode", "time \xfe trial"}});

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    // The bytes FF and FE never occur in UTF-8. A bad name drops its property, while a bad value
    // is kept with the byte replaced by U+FFFD, written here as EF BF BD.
    EXPECT_EQ(lines[0],
              "{\"event\": \"level_finished\", \"level\": \"2\", \"score\": 1.0, \"completed\": true, "
              "\"time\": 1700000000.5, \"mode\": \"time \xef\xbf\xbd trial\"}");
    // The name is repaired in the same way for the log, so the message itself is valid UTF-8.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Analytics: the property \"lap\xef\xbf\xbd\" of "
                                                     "level_finished is not valid UTF-8 and is left out"});
}

// A write cut short by a full disk or the file-size limit used to leave half a line, onto which the next
// event was appended: both lost. The file-size limit stands in for a full disk here (it holds for root too).
TEST_F(FileAnalyticsTest, AWriteCutShortIsRolledBackSoTheFileHoldsOnlyWholeLines) {
    LogCapture log;
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);
    analytics.LevelStarted("1");
    analytics.LevelFinished(true, 2.5f, "1");
    // Kept as raw bytes, so the later comparison notices even a single leftover character.
    const std::optional<std::string> before = ReadWholeFile(file);
    ASSERT_TRUE(before);

    {
        // Room for a few bytes of the next line, not for all of it.
        FileSizeLimit nearlyFull(before->size() + 10);
        // This line has 80 characters and a newline, the 81 bytes named in the error below; 10 of
        // them fit before the limit.
        analytics.LevelStarted("2", {{"mode", "replay"}});
        // This one is shorter but still does not fit in 10 bytes. It belongs to the same outage
        // and adds no second error line.
        analytics.LevelStarted("3");
    }

    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Analytics: cannot write " + file.string() +
                                ": only 10 of 81 bytes could be written (the disk is full or the file is at "
                                "its size limit)"});
    // With the limit gone the same sink writes again, and the event must become a third line of
    // its own rather than continue a fragment.
    analytics.LevelStarted("4");
    const std::vector<nlohmann::json> events = ReadEvents(file);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["level"], "4");
}

TEST_F(FileAnalyticsTest, ANamedPipeInTheFilesPlaceIsReportedWithoutWaitingForAReader) {
    // Asserted because without the pipe the sink would simply create an ordinary file and the test
    // would prove nothing.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    FileAnalyticsSdk analytics(harness.DataDirectory(), clock);

    analytics.LevelStarted("1");

    // Without a reader the open fails at once (ENXIO); it must never block.
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // system's own reason after it is left open.
    EXPECT_EQ(log.Errors()[0].rfind("Analytics: cannot write " + file.string() + ": ", 0), 0u)
        << log.Errors()[0];
}

// Which path is occupied by the wrong kind of entry: the data folder itself or the file inside it.
enum class Blocker : int32_t { FolderIsAFile = 0, FileIsAFolder = 1 };

class UnwritableAnalytics : public FileAnalyticsTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableAnalytics, GivesOneErrorLinePerOutageAndNoCrash) {
    // Blocked by the file system's shape rather than by permissions, which do not stop root.
    const std::filesystem::path directory = harness.DataDirectory() / "data";
    const std::filesystem::path blocker =
        GetParam() == Blocker::FolderIsAFile ? directory : directory / "analytics.jsonl";
    // Creates just the parent, so that directory is still free to become a plain file in the first
    // case.
    std::filesystem::create_directories(directory.parent_path());
    if (GetParam() == Blocker::FolderIsAFile) {
        // The temporary stream closes at the end of the statement, so the blocking file is
        // complete before the sink meets it.
        std::ofstream(blocker) << "not a folder";
    } else {
        std::filesystem::create_directories(blocker);
    }
    LogCapture log;
    FileAnalyticsSdk analytics(directory, clock);
    analytics.LevelStarted("1");
    // A second failure in the same outage, which must stay silent for the count of one below to
    // hold.
    analytics.LevelFinished(false, 0.0f, "1");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(
                  "Analytics: cannot write " + (directory / "analytics.jsonl").string() + ": ", 0),
              0u)
        << log.Errors()[0];

    // Once the way is clear again, events are written, and a later outage is reported afresh.
    std::filesystem::remove_all(blocker);
    // After the first kind of blocker the folder is gone as well and has to be created again;
    // after the second it is still there, empty.
    analytics.LevelStarted("2");
    EXPECT_EQ(ReadEvents(directory / "analytics.jsonl").size(), 1u);
    std::filesystem::remove_all(directory);
    // The second outage takes the same form for both parameters: a plain file where the folder
    // was.
    std::ofstream(directory) << "in the way again";
    analytics.LevelStarted("3");
    // One line for each outage; the successful write between them is what makes the second one
    // reportable.
    EXPECT_EQ(log.Errors().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableAnalytics,
                         ::testing::Values(Blocker::FolderIsAFile, Blocker::FileIsAFolder));

TEST(RecordingAnalytics, KeepsEveryEventWithItsValues) {
    RecordingAnalyticsSdk analytics;
    analytics.LevelStarted("4");
    analytics.LevelFinished(false, 2.5f, "4", {{"place", 5}});
    ASSERT_EQ(analytics.Events().size(), 2u);
    // The events are compared as whole structs, so fields not set here must have kept their
    // defaults in the recorded event too.
    AnalyticsEvent started;
    started.kind = AnalyticsEventKind::LevelStarted;
    started.level = "4";
    AnalyticsEvent finished;
    finished.kind = AnalyticsEventKind::LevelFinished;
    finished.level = "4";
    finished.isCompleted = false;
    finished.score = 2.5f;
    // The call above passes a plain int; it must compare equal to a property holding int64_t.
    finished.properties = {{"place", int64_t{5}}};
    EXPECT_EQ(analytics.Events()[0], started);
    EXPECT_EQ(analytics.Events()[1], finished);
}

TEST(PlatformServices, RecordsAnalyticsByDefaultAndWritesTheFileOnceTheAppSwapsItIn) {
    Harness harness;
    auto& services = harness.GetRuntime().AddSystem<PlatformServices>();
    services.GetAnalytics().LevelStarted("1");
    auto* recorded = dynamic_cast<RecordingAnalyticsSdk*>(&services.GetAnalytics());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Events().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(harness.DataDirectory() / "analytics.jsonl"));

    services.UseAnalytics<FileAnalyticsSdk>(harness.DataDirectory());
    // Looked up through the runtime again rather than through the reference above, so the swap is
    // proved for code that finds the service that way.
    harness.GetRuntime().GetSystem<PlatformServices>()->GetAnalytics().LevelFinished(true, 0.0f, "1");
    const std::vector<nlohmann::json> events = ReadEvents(harness.DataDirectory() / "analytics.jsonl");
    // The start recorded before the swap is not carried over into the file.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "level_finished");
}

}  // namespace
}  // namespace engine
