/*
 * Checks what a settings store keeps across a restart and what it does with a file it cannot
 * accept. A restart is a second SettingsStore opened on the same path; several tests open it while
 * the first is still alive, so they also need each change to be on disk once the setter returns.
 * Bad files are written raw before the store is built, then the names in the folder, the bytes and
 * the captured log lines are compared. The LogCapture has to exist before that store, because
 * loading reports its problems from the constructor.
 */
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

// The floats are compared exactly, so the decimal text in the file must lead back to the very same
// float, even for 0.1f, which has no exact binary form, and for the largest finite one.
TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    LogCapture log;
    const std::string text = "Ünïcode \"quoted\"\nand\ttabs \\ {braces}";
    {
        SettingsStore store(file);
        store.SetInt("laps", 3);
        store.SetInt("lowest", INT32_MIN);
        store.SetInt("highest", INT32_MAX);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("whole", 2.0f);
        store.SetFloat("tiny", -1.5e-30f);
        store.SetFloat("largest", FLT_MAX);
        store.SetString("name", text);
        store.SetString("empty", "");
    }

    SettingsStore reopened(file);

    EXPECT_EQ(reopened.GetInt("laps"), 3);
    EXPECT_EQ(reopened.GetInt("lowest"), INT32_MIN);
    EXPECT_EQ(reopened.GetInt("highest"), INT32_MAX);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("whole"), 2.0f);
    EXPECT_EQ(reopened.GetFloat("tiny"), -1.5e-30f);
    EXPECT_EQ(reopened.GetFloat("largest"), FLT_MAX);
    EXPECT_EQ(reopened.GetString("name"), text);
    // An empty string is a stored value: were the key dropped, the getter below would give
    // "default".
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
    EXPECT_EQ(reopened.File(), file);
    EXPECT_TRUE(log.Lines().empty());
}

// An ordinary store first saves Level 5 under the name the runtime would use in its data folder. A
// runtime that read the file would then have the key, and one that wrote it would change the bytes
// or leave another name in the folder.
TEST_F(SettingsStoreTest, ARuntimeKeepingSettingsInMemoryNeitherReadsNorWritesTheDataFolder) {
    LogCapture log;
    {
        SettingsStore saved(file);
        saved.SetInt("Level", 5);
    }
    const std::string before = ReadAll(file);
    RuntimeOptions options;
    options.dataDirectory = folder;
    options.keepsSettingsInMemory = true;
    Runtime runtime(options);
    SettingsStore& store = runtime.Settings();
    EXPECT_FALSE(store.HasKey("Level")) << "a replay starts from its own progress, not the player's";
    store.SetInt("Level", 2);
    store.SetString("name", "replayed");
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(store.GetString("name"), "replayed");
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"settings.json"});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, FileIsOneJsonObjectWithNativeTypes) {
    SettingsStore store(file);
    store.SetInt("laps", 3);
    store.SetFloat("volume", 0.1f);
    store.SetFloat("whole", 2.0f);
    store.SetString("name", "Ada");

    // Parsed with the JSON library and not with a second store, so that the format itself is
    // checked and not just that the store understands its own output.
    const nlohmann::json document = nlohmann::json::parse(ReadWholeFile(file).value());

    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 4u);
    EXPECT_TRUE(document["laps"].is_number_integer());
    EXPECT_EQ(document["laps"], 3);
    EXPECT_TRUE(document["volume"].is_number_float());
    // Written as a person would read it, not as the widened double 0.10000000149011612.
    EXPECT_EQ(document["volume"].dump(), "0.1");
    // A whole float has to keep its fraction in the file. Written as a bare 2 it would load as an
    // integer, and GetFloat gives the default for those.
    EXPECT_TRUE(document["whole"].is_number_float());
    EXPECT_TRUE(document["name"].is_string());
}

TEST_F(SettingsStoreTest, ReadsAHandWrittenFile) {
    WriteRaw(file, R"({ "laps": -4, "volume": 0.75, "name": "Ada", "big": 2147483647 })");

    SettingsStore store(file);

    EXPECT_EQ(store.GetInt("laps"), -4);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "Ada");
    // The largest integer accepted; one more, 2147483648, makes the file corrupt in the test of
    // corrupt files below.
    EXPECT_EQ(store.GetInt("big"), INT32_MAX);
}

// Each stored value could easily be converted: 7 to 7.0, 2.0 to 2, "7" to 7. The getters must not
// do so, and the defaults asked for differ from every such result, so a conversion would show.
TEST_F(SettingsStoreTest, ReadingTheWrongTypeGivesTheDefault) {
    {
        SettingsStore store(file);
        store.SetInt("int", 7);
        store.SetFloat("float", 2.0f);
        store.SetString("text", "7");
    }
    SettingsStore live(file);
    // Makes live save again the three values it loaded, so reopened reads them after a second trip
    // through the file and a type lost on the way would be noticed.
    live.SetInt("other", 1);
    SettingsStore reopened(file);

    for (const SettingsStore* store : {&live, &reopened}) {
        SCOPED_TRACE(store == &live ? "live" : "reopened");
        EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("int", "default"), "default");
        EXPECT_EQ(store->GetInt("float", -1), -1);
        EXPECT_EQ(store->GetString("float", "default"), "default");
        EXPECT_EQ(store->GetInt("text", -1), -1);
        EXPECT_EQ(store->GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(store->GetInt("missing", -1), -1);
        EXPECT_EQ(store->GetFloat("missing", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("missing", "default"), "default");
        EXPECT_TRUE(store->HasKey("int") && store->HasKey("float") && store->HasKey("text"));
        EXPECT_FALSE(store->HasKey("missing"));
    }
}

// A key has one value of one type: once "choice" holds a string, the integer set before it is
// gone, and GetInt gives its default even after a restart.
TEST_F(SettingsStoreTest, SettingAKeyAgainReplacesValueAndType) {
    {
        SettingsStore store(file);
        store.SetInt("choice", 1);
        store.SetString("choice", "forest");
        store.SetInt("count", 1);
        store.SetInt("count", 2);
    }

    SettingsStore reopened(file);

    EXPECT_EQ(reopened.GetInt("choice", -1), -1);
    EXPECT_EQ(reopened.GetString("choice"), "forest");
    EXPECT_EQ(reopened.GetInt("count"), 2);
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
    SettingsStore store(file);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "three");

    store.DeleteKey("b");
    // Deleting a key that was never set must leave the others as they are.
    store.DeleteKey("never-set");
    {
        SettingsStore reopened(file);
        EXPECT_TRUE(reopened.HasKey("a"));
        EXPECT_FALSE(reopened.HasKey("b"));
        EXPECT_EQ(reopened.GetString("c"), "three");
    }

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a") || store.HasKey("c"));
    SettingsStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a") || reopened.HasKey("c"));
    // Deleting everything leaves a file with an empty object, not an empty file, which the next
    // start would take for corrupt.
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(file).value()), nlohmann::json::object());
}

// One bad value condemns the whole file. The store must move it aside with its bytes unchanged,
// log a single error naming the reason and both paths, keep none of the values, and then save
// normally under the old name.
TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        // The problem as the error line gives it; parse errors are matched up to the library's own words.
        const char* problemStart;
    };
    // Byte positions count from 1. The malformed case has 8 bytes, so its error is at byte 9, just
    // past the end; the empty file fails at byte 1; the 257th bracket is the first one too deep.
    // Entries that end in ")" give the problem in full.
    const Case cases[] = {
        {"malformed", R"({"a": 1,)", "malformed JSON at byte 9: "},
        {"empty", "", "malformed JSON at byte 1: "},
        {"trailing bytes", R"({"a": 1} x)", "malformed JSON at byte 10: "},
        {"invalid utf-8", "{\"a\": \"\xff\"}", "malformed JSON at byte "},
        {"invalid utf-8 key", "{\"\xff\": 1}", "malformed JSON at byte 3: "},
        // nlohmann raises out_of_range for these, not parse_error; it used to end the game on every start.
        {"number past a double", R"({"a": 1e400})",
         "malformed JSON at byte 11: number overflow parsing '1e400')"},
        {"nested too deep", std::string(300, '[') + std::string(300, ']'),
         "malformed JSON at byte 257: nested deeper than 256 levels)"},
        {"array at the top", "[1, 2]", "the top level is array, not an object)"},
        {"number at the top", "42", "the top level is number, not an object)"},
        {"boolean value", R"({"a": true})", "'a' holds boolean, which settings never store)"},
        {"null value", R"({"a": null})", "'a' holds null, which settings never store)"},
        {"object value", R"({"a": {"b": 1}})", "'a' holds object, which settings never store)"},
        {"array value", R"({"a": [1]})", "'a' holds array, which settings never store)"},
        {"good then bad", R"({"good": 1, "bad": false})", "'bad' holds boolean, which settings never store)"},
        {"integer too large", R"({"a": 2147483648})",
         "'a' holds 2147483648, outside the 32-bit integer range)"},
        {"integer too small", R"({"a": -2147483649})",
         "'a' holds -2147483649, outside the 32-bit integer range)"},
        {"float too large", R"({"a": 1e300})", "'a' holds 1e+300, too large for a float)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case has a folder of its own, so a single name left in it proves that the file was
        // moved and not copied, and that nothing else was written.
        const fs::path at = folder / testCase.name;
        fs::create_directories(at);
        const fs::path corrupt = at / "settings.json";
        WriteRaw(corrupt, testCase.bytes);
        LogCapture log;

        SettingsStore store(corrupt);

        const std::set<std::string> names = NamesIn(at);
        ASSERT_EQ(names.size(), 1u);
        const fs::path aside = at / *names.begin();
        EXPECT_TRUE(StartsWith(aside.filename().string(), "settings.json.corrupt-")) << aside;
        EXPECT_EQ(ReadWholeFile(aside), testCase.bytes);
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_TRUE(StartsWith(line.text,
                               "Settings file " + corrupt.string() + " is corrupt (" + testCase.problemStart))
            << line.text;
        EXPECT_TRUE(EndsWith(line.text, "); moved it to " + aside.string() + " and starting from defaults"))
            << line.text;
        // In "good then bad" the key "good" is valid and comes first, yet it must not survive the
        // bad one after it.
        EXPECT_FALSE(store.HasKey("a") || store.HasKey("good"));
        EXPECT_EQ(store.GetInt("good", -1), -1);

        // The old name is free again, so this save must work, load without a log line and leave
        // the file set aside untouched.
        store.SetInt("laps", 4);
        log.Clear();
        SettingsStore reopened(corrupt);
        EXPECT_EQ(reopened.GetInt("laps"), 4);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(ReadWholeFile(aside), testCase.bytes);
    }
}

// Spells a time as the store does in its aside names: eight digits, a T and six digits, in local
// time. strftime returns the length, 15 here, which fits the buffer.
std::string LocalTimestamp(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local));
}

TEST_F(SettingsStoreTest, MovingAsideNeverOverwritesAnEarlierCorruptFile) {
    // Earlier asides for every second this test could run in, so the new one must take a counter.
    const std::time_t now = std::time(nullptr);
    // The names taken in advance, five in all, from one second before now to three seconds after.
    std::set<std::string> earlier;
    for (std::time_t at = now - 1; at <= now + 3; ++at) {
        const std::string name = "settings.json.corrupt-" + LocalTimestamp(at);
        WriteRaw(folder / name, "earlier");
        earlier.insert(name);
    }
    LogCapture log;

    WriteRaw(file, "first corrupt");
    SettingsStore first(file);
    // The first store has moved its file away, so this creates a new one. Its aside name must
    // avoid the earlier files and also the one the first store has just used.
    WriteRaw(file, "second corrupt");
    SettingsStore second(file);

    std::set<std::string> added;
    for (const std::string& name : NamesIn(folder)) {
        if (earlier.count(name)) {
            EXPECT_EQ(ReadWholeFile(folder / name), "earlier") << name;
        } else {
            added.insert(name);
        }
    }
    ASSERT_EQ(added.size(), 2u);
    // Compared as a set, because the test does not assume which of the two new names holds which
    // bytes. A file that cannot be read counts as empty and fails the comparison.
    std::set<std::string> movedBytes;
    for (const std::string& name : added) {
        EXPECT_TRUE(StartsWith(name, "settings.json.corrupt-")) << name;
        movedBytes.insert(ReadWholeFile(folder / name).value_or(""));
    }
    EXPECT_EQ(movedBytes, (std::set<std::string>{"first corrupt", "second corrupt"}));
    EXPECT_EQ(log.Errors().size(), 2u);
}

// What stops the move: no aside name is short enough, or the folder does not allow renaming.
enum class AsideBlocker : int32_t { NameTooLong = 0, ReadOnlyFolder = 1 };

struct AsideCase {
    const char* name;
    AsideBlocker blocker;
    // What the error line says between "is corrupt (...); " and the closing words.
    const char* middleStart;
    // The system's reason, which stands right before the closing words of the line.
    const char* middleEnd;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const AsideCase& aside, std::ostream* out) {
    *out << aside.name;
}

// Root may rename in a folder no one may write to. While one of these is alive a root process acts as an
// ordinary user, so a folder's permissions bind it too; any other process is left as it is.
class WithoutRootsRights {
public:
    static constexpr uid_t kNobody = 65534;
    // Only the effective user changes. The real one is still root, which is what lets the
    // destructor switch back. When the switch fails or the process is not root, isSwitched stays
    // false and the destructor does nothing.
    WithoutRootsRights() : isSwitched(geteuid() == 0 && seteuid(kNobody) == 0) {}
    ~WithoutRootsRights() {
        if (isSwitched && seteuid(0) != 0)
            ADD_FAILURE() << "could not take root's rights back";
    }
    WithoutRootsRights(const WithoutRootsRights&) = delete;
    WithoutRootsRights& operator=(const WithoutRootsRights&) = delete;
    // False only for a root process that could not switch; a read-only folder would not stop its
    // rename.
    bool IsBoundByPermissions() const { return isSwitched || geteuid() != 0; }

private:
    bool isSwitched;
};

class CorruptFileThatCannotBeMovedAside : public SettingsStoreTest,
                                          public ::testing::WithParamInterface<AsideCase> {};

// When the corrupt file cannot be moved, it is the only copy of the player's data. The store must
// then stop saving altogether, say so once, and go on working from memory.
TEST_P(CorruptFileThatCannotBeMovedAside, StaysInPlaceAndIsNeverOverwrittenByALaterSave) {
    const AsideCase& aside = GetParam();
    fs::path corrupt = file;
    if (aside.blocker == AsideBlocker::NameTooLong) {
        // 245 characters: a valid name, but with ".corrupt-" and a time stamp every aside name is longer
        // than the 255 the file system allows. Probing such names fails forever; the search must give up.
        corrupt = folder / (std::string(240, 's') + ".json");
    }
    // 11 bytes that break off after the comma, so the parser fails at byte 12.
    const std::string bytes = R"({"laps": 3,)";
    WriteRaw(corrupt, bytes);
    // Optional, so that the rights are given up only after the file is written and the permissions
    // are set, and can be taken back before the test ends.
    std::optional<WithoutRootsRights> ordinaryUser;
    if (aside.blocker == AsideBlocker::ReadOnlyFolder) {
        // Readable by all, so the store can read it as whichever user it starts as; writable by none.
        constexpr fs::perms kReadable =
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        // Without the search bits the other user could not reach the file by its path, and the
        // store would meet an unreadable file instead of a corrupt one.
        constexpr fs::perms kSearchable =
            fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(corrupt, kReadable);
        fs::permissions(folder, kReadable | kSearchable);
        ordinaryUser.emplace();
        if (!ordinaryUser->IsBoundByPermissions())
            GTEST_SKIP() << "root renames in a read-only folder and cannot act as an ordinary user here";
    }
    LogCapture log;

    SettingsStore store(corrupt);
    // Has to come before the next step: only the folder's owner or root may change its
    // permissions, and the ordinary user acted as here may be neither.
    ordinaryUser.reset();
    // Writable again: from here on only the store's own refusal keeps the file whole.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors()[0];
    EXPECT_TRUE(
        StartsWith(line, "Settings file " + corrupt.string() + " is corrupt (malformed JSON at byte 12: "))
        << line;
    EXPECT_NE(line.find(aside.middleStart), std::string::npos) << line;
    EXPECT_TRUE(EndsWith(
        line, std::string(aside.middleEnd) + "), so it stays in place and settings will not be saved"))
        << line;
    // The text before the break does name laps, but nothing is kept from a file that fails to
    // parse.
    EXPECT_FALSE(store.HasKey("laps"));

    // Goes through setters of all three types and both deletions, since any of them could trigger
    // a save. DeleteAll comes before the last one, so only volume is left in memory.
    store.SetInt("laps", 5);
    store.SetString("name", "Ada");
    store.DeleteKey("name");
    store.DeleteAll();
    store.SetFloat("volume", 0.5f);

    EXPECT_EQ(store.GetFloat("volume"), 0.5f) << "the values still live in memory";
    EXPECT_EQ(ReadWholeFile(corrupt), bytes);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{corrupt.filename().string()}));
    EXPECT_EQ(log.Errors().size(), 1u) << "refused saves are not reported again";
}

// The last argument ends each test's name with the case's name, which may therefore hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Blockers, CorruptFileThatCannotBeMovedAside,
                         ::testing::Values(AsideCase{"NameTooLong", AsideBlocker::NameTooLong,
                                                     "); could not move it aside (found no free name in ",
                                                     "File name too long"},
                                           AsideCase{"ReadOnlyFolder", AsideBlocker::ReadOnlyFolder,
                                                     "); could not move it to ", "Permission denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
