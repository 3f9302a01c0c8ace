// Refusals and failures: writes that fail, values the file cannot hold, leftovers of killed saves.
#include "engine/core/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/core/file_size_limit.h"
#include "tests/engine/core/settings_store_fixture.h"


namespace engine {
namespace {

using namespace settings_test;

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueInMemoryAndLogsOnce) {
    WriteRaw(folder / "blocker", "a file where the folder should be");
    const fs::path impossible = folder / "blocker" / "settings.json";
    LogCapture log;
    SettingsStore store(impossible);
    ASSERT_TRUE(log.Lines().empty());

    store.SetInt("laps", 3);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(
        StartsWith(log.Lines()[0].text, "Settings file " + impossible.string() + " could not be saved ("))
        << log.Lines()[0].text;
    EXPECT_TRUE(EndsWith(log.Lines()[0].text, "); keeping the values in memory")) << log.Lines()[0].text;
    EXPECT_EQ(store.GetInt("laps"), 3);
    EXPECT_EQ(ReadWholeFile(folder / "blocker"), "a file where the folder should be");
}

TEST_F(SettingsStoreTest, FailedWriteLeavesTheOldFileWhole) {
    SettingsStore store(file);
    store.SetString("name", "old");
    const std::optional<std::string> before = ReadWholeFile(file);
    const std::string longName(4096, 'n');
    LogCapture log;

    {
        FileSizeLimit diskFull(16);
        store.SetString("name", longName);
    }

    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(store.GetString("name"), longName);
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"settings.json"}));
    EXPECT_EQ(SettingsStore(file).GetString("name"), "old");

    // The next change that can be saved carries the one that could not.
    store.SetInt("laps", 2);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetString("name"), longName);
    EXPECT_EQ(reopened.GetInt("laps"), 2);
}

TEST_F(SettingsStoreTest, ValuesJsonCannotHoldAreRefused) {
    SettingsStore store(file);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Ada");
    LogCapture log;

    for (float value : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY}) {
        store.SetFloat("volume", value);
    }
    store.SetString("name", "\xff\xfe");

    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "Ada");
    log.Clear();
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(log.Lines().empty());
}

// A file past the 1 MiB read limit is refused at the next start, which then never saves again: the value
// that would make it so is refused when it is set, and the rest keeps being saved.
TEST_F(SettingsStoreTest, AValueThatWouldTakeTheFilePastItsReadLimitIsRefused) {
    constexpr size_t kLimit = 1024 * 1024;
    SettingsStore store(file);
    store.SetInt("level", 4);
    store.SetString("name", "Ada");
    const std::string almostAll(kLimit - 200, 'a');
    store.SetString("notes", almostAll);
    LogCapture log;

    store.SetString("name", std::string(2 * kLimit, 'b'));
    store.SetString("more", std::string(300, 'c'));
    store.SetInt(std::string(300, 'k'), 1);

    ASSERT_EQ(log.Errors().size(), 3u);
    const std::vector<std::string> keys{"'name'", "'more'", "'" + std::string(40, 'k') + "'... (300 bytes)"};
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(StartsWith(log.Errors()[i],
                               "Setting " + keys[i] + " not changed: " + file.string() + " would grow to "));
        EXPECT_TRUE(EndsWith(log.Errors()[i], " bytes, over its limit of 1048576"));
    }
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_FALSE(store.HasKey("more"));
    EXPECT_LE(fs::file_size(file), kLimit);

    // Saving goes on, and the next start reads everything back.
    store.SetInt("level", 5);
    log.Clear();
    SettingsStore reopened(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reopened.GetInt("level"), 5);
    EXPECT_EQ(reopened.GetString("name"), "Ada");
    EXPECT_EQ(reopened.GetString("notes"), almostAll);
}

TEST_F(SettingsStoreTest, AKeyThatIsNotUtf8IsRefusedAndLaterSavesStillWork) {
    SettingsStore store(file);
    store.SetInt("laps", 3);
    const std::optional<std::string> before = ReadWholeFile(file);
    const std::string badKey = "lap\xff";
    LogCapture log;

    // Each used to make the JSON writer throw from inside the save and end the game.
    store.SetInt(badKey, 1);
    store.SetFloat(badKey, 0.5f);
    store.SetFloat(badKey, NAN);
    store.SetString(badKey, "fine");
    store.SetString(badKey, "\xfe");

    const std::string line = "Setting \"lap\xef\xbf\xbd\" not changed: the key is not valid UTF-8, which " +
                             file.string() + " cannot hold";
    EXPECT_EQ(log.Errors(), std::vector<std::string>(5, line));
    EXPECT_FALSE(store.HasKey(badKey));
    EXPECT_EQ(ReadWholeFile(file), before);
    store.SetInt("best", 7);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("laps"), 3);
    EXPECT_EQ(reopened.GetInt("best"), 7);
    EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(SettingsStoreTest, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart) {
    {
        SettingsStore store(file);
        store.SetInt("laps", 3);
    }
    // What a save killed between creating its temporary file and renaming it leaves: a dead process's
    // and one of an earlier process that had our pid. A live process's may be a save in progress, and
    // names that only look alike are someone else's.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string prefix = ".settings.json.tmp-";
    WriteRaw(folder / (prefix + std::to_string(dead) + "-0"), "{\"laps\": ");
    WriteRaw(folder / (prefix + std::to_string(getpid()) + "-12"), "{");
    const std::string live = prefix + std::to_string(getppid()) + "-0";
    WriteRaw(folder / live, "{\"la");
    const std::string others[] = {prefix + "notes", prefix + std::to_string(dead), ".other.json.tmp-1-0"};
    for (const std::string& name : others)
        WriteRaw(folder / name, "keep");
    fs::create_directory(folder / (prefix + std::to_string(dead) + "-1"));
    LogCapture log;

    SettingsStore store(file);

    EXPECT_EQ(store.GetInt("laps"), 3);
    std::set<std::string> expected{"settings.json", live, prefix + std::to_string(dead) + "-1"};
    expected.insert(std::begin(others), std::end(others));
    EXPECT_EQ(NamesIn(folder), expected);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines().at(0).text,
              "Settings file " + file.string() + ": removed 2 temporary files left by an interrupted save");
    EXPECT_EQ(log.Lines().at(0).level, LogLevel::Info);
}

TEST_F(SettingsStoreTest, UnreadableFileIsNeitherMovedNorOverwritten) {
    // A folder in the file's place cannot be read as text; it stands for any file that is there but
    // unreadable, which must not be taken for corrupt and replaced.
    fs::create_directories(file);
    WriteRaw(file / "keep", "inside");
    LogCapture log;

    SettingsStore store(file);
    store.SetInt("laps", 1);

    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(StartsWith(log.Errors()[0], "Settings file " + file.string() + " could not be read ("))
        << log.Errors()[0];
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"settings.json"}));
    EXPECT_EQ(ReadWholeFile(file / "keep"), "inside");
    EXPECT_EQ(store.GetInt("laps"), 1);
}

}  // namespace
}  // namespace engine
