// The controller: which saver is in force after Initialize, ForceInitialize and a first use, the lines they
// log, and the concurrent variants on real worker threads. Every test uses a data type of its own, since a
// controller lives for the whole process.

#include <functional>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core_extensions/save/data_controller.h"
#include "engine/core/log.h"
#include "tests/core_extensions/save/save_test_data.h"

namespace CoreExtensions::testing {
namespace {

namespace fs = std::filesystem;

const std::string kAlreadyInitialized = "DataController is already initialized.";
const std::string kInitializingWithJson =
    "DataController is not initialized, initializing with Json save type";

// The tag separates the controllers but not their files: whatever the tag, a controller reads and
// writes the same data.json or data.bin of the harness folder. Two controllers used in one test
// therefore need different formats, or they see each other's saves.
template <class Tag>
DataController<Progress<Tag>>& Controller() {
    return DataController<Progress<Tag>>::Instance();
}

class DataControllerTest : public ::testing::Test {
protected:
    engine::Harness harness;

    fs::path JsonFile() const { return harness.DataDirectory() / "data.json"; }
    fs::path BinaryFile() const { return harness.DataDirectory() / "data.bin"; }
};

TEST_F(DataControllerTest, InitializeChoosesTheSaverOnceAndThenOnlyLogs) {
    // Declares the tag in place. It is never completed, since Progress uses it only as a name to
    // tell types apart.
    auto& controller = Controller<struct InitializeTwice>();
    engine::LogCapture log;

    controller.Initialize(SaveType::Binary);
    EXPECT_TRUE(log.Lines().empty());
    controller.Initialize(SaveType::Json);
    // The format shows only in which file a save creates, so this save is what proves that the
    // second Initialize changed nothing.
    controller.Save(SampleProgress<InitializeTwice>());

    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, kAlreadyInitialized}}));
    EXPECT_TRUE(fs::exists(BinaryFile()));
    EXPECT_FALSE(fs::exists(JsonFile()));
}

// Each first use, whatever it is, logs the information line once and settles on JSON.
TEST_F(DataControllerTest, TheFirstUseOfAnUninitializedControllerChoosesJson) {
    struct Case {
        const char* name;
        std::function<void()> firstUse;
        std::function<void()> saveSample;
    };
    // The tag cannot be deduced from the generic lambdas passed as `use`, so each call names it
    // through operator(). Those lambdas capture nothing, which lets them convert to the plain
    // function pointer taken here.
    auto makeCase = []<class Tag>(const char* name, void (*use)(DataController<Progress<Tag>>&)) {
        return Case{name, [use] { use(Controller<Tag>()); },
                    [] { Controller<Tag>().Save(SampleProgress<Tag>()); }};
    };
    const Case cases[] = {
        makeCase.operator()<struct FirstSave>("Save", [](auto& c) { c.Save(SampleProgress<FirstSave>()); }),
        makeCase.operator()<struct FirstLoad>("Load", [](auto& c) { (void)c.Load(); }),
        makeCase.operator()<struct FirstDelete>("Delete", [](auto& c) { c.Delete(); }),
        makeCase.operator()<struct FirstSaveConcurrent>(
            "SaveConcurrent", [](auto& c) { c.SaveConcurrent(SampleProgress<FirstSaveConcurrent>()); }),
        makeCase.operator()<struct FirstLoadConcurrent>("LoadConcurrent",
                                                        [](auto& c) { (void)c.LoadConcurrent(); }),
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one data.json. Without this, the file of the case before would satisfy
        // the exists check below, and "Load" would not start from a missing file.
        fs::remove(JsonFile());
        engine::LogCapture log;

        testCase.firstUse();
        // A second use must add no further log line. It also writes the file that the check below
        // expects, which "Delete" alone would not leave.
        testCase.saveSample();

        EXPECT_EQ(log.Lines(),
                  (std::vector<engine::LogLine>{{engine::LogLevel::Info, kInitializingWithJson}}));
        EXPECT_TRUE(fs::exists(JsonFile()));
        EXPECT_FALSE(fs::exists(BinaryFile()));
    }
}

TEST_F(DataControllerTest, ForceInitializeSwitchesAnInitializedControllerQuietly) {
    using Tag = struct ForceOnInitialized;
    auto& controller = Controller<Tag>();
    controller.Initialize(SaveType::Json);
    controller.Save(SampleProgress<Tag>());
    const std::string jsonBefore = ReadBytes(JsonFile());
    Progress<Tag> next = SampleProgress<Tag>();
    // Sets this object apart from the sample's level 42 in the JSON file, so a Load that still
    // went to the old saver would be noticed.
    next.level = 7;
    engine::LogCapture log;

    controller.ForceInitialize(SaveType::Binary);
    controller.Save(next);

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(controller.Load(), next);
    EXPECT_TRUE(fs::exists(BinaryFile()));
    EXPECT_EQ(ReadBytes(JsonFile()), jsonBefore) << "the other format's file stays as it was";
    // The controller still counts as initialized after the switch, so this call only logs.
    controller.Initialize(SaveType::Json);
    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, kAlreadyInitialized}}));
}

// Without an earlier Initialize the forced choice does not last: the first Save still finds the
// controller uninitialized, logs, and replaces Binary with JSON. Code that wants a format on a
// fresh controller has to call Initialize.
TEST_F(DataControllerTest, ForceInitializeDoesNotInitialize) {
    using Tag = struct ForceOnFresh;
    auto& controller = Controller<Tag>();
    engine::LogCapture log;

    controller.ForceInitialize(SaveType::Binary);
    EXPECT_TRUE(log.Lines().empty());
    controller.Save(SampleProgress<Tag>());

    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, kInitializingWithJson}}));
    EXPECT_TRUE(fs::exists(JsonFile()));
    EXPECT_FALSE(fs::exists(BinaryFile()));
}

TEST_F(DataControllerTest, FailuresOfTheSaverReachTheCallerUnchanged) {
    using Tag = struct SyncFailures;
    auto& controller = Controller<Tag>();
    controller.Initialize(SaveType::Json);
    WriteBytes(JsonFile(), "{broken");
    engine::LogCapture log;

    EXPECT_THROW(controller.Load(), nlohmann::json::parse_error);
    EXPECT_THROW(controller.Save(nullptr), NullDataError);
    // Only the parse failure is logged; the null save raises without a line. The count is asserted
    // because the next check indexes the list.
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the parser's message open.
    EXPECT_EQ(log.Errors()[0].rfind("Deserialization failed due to: [json.exception.parse_error.101]", 0),
              0u);
}

TEST_F(DataControllerTest, ConcurrentVariantsDoTheFileWorkOnAnotherThread) {
    using JsonTag = struct ConcurrentJson;
    using BinaryTag = struct ConcurrentBinary;
    Controller<BinaryTag>().Initialize(SaveType::Binary);
    Controller<JsonTag>().Initialize(SaveType::Json);
    auto roundTrip = [this]<class Tag>(const fs::path& file) {
        auto& controller = Controller<Tag>();
        // The member is static and outlives the objects, so it is cleared to make sure that the id
        // read below comes from this load.
        Progress<Tag>::initThread = {};

        // No file exists yet, so this is a first load: the worker calls Init, which records its
        // thread, and then writes the object to the file.
        const Progress<Tag> first = controller.LoadConcurrent();
        const std::thread::id initThread = Progress<Tag>::initThread;

        // A default id would mean that Init never ran, and would also pass the comparison with the
        // current thread below.
        EXPECT_NE(initThread, std::thread::id{});
        EXPECT_NE(initThread, std::this_thread::get_id());
        Progress<Tag> expected;
        expected.Init();
        EXPECT_EQ(first, expected);
        EXPECT_TRUE(fs::exists(file));
        controller.SaveConcurrent(SampleProgress<Tag>());
        EXPECT_EQ(controller.LoadConcurrent(), SampleProgress<Tag>());
        // The synchronous Load reads the same file, so both variants work through one saver.
        EXPECT_EQ(controller.Load(), SampleProgress<Tag>());
    };
    engine::LogCapture log;
    // The two formats use different files, so the second round trip also begins without one.
    roundTrip.operator()<JsonTag>(JsonFile());
    roundTrip.operator()<BinaryTag>(BinaryFile());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataControllerTest, LoadConcurrentGivesAFreshObjectWithoutInitOnFailure) {
    using JsonTag = struct ConcurrentCorruptJson;
    using BinaryTag = struct ConcurrentMissingBinary;
    Controller<JsonTag>().Initialize(SaveType::Json);
    Controller<BinaryTag>().Initialize(SaveType::Binary);
    WriteBytes(JsonFile(), "{\"level\":");
    // A link to nothing counts as an existing entry, so this is no first load, yet opening it
    // fails.
    fs::create_symlink(harness.DataDirectory() / "gone", BinaryFile());
    engine::LogCapture log;

    const Progress<JsonTag> fromJson = Controller<JsonTag>().LoadConcurrent();
    const Progress<BinaryTag> fromBinary = Controller<BinaryTag>().LoadConcurrent();

    // Level 0 tells the constructed object from one that went through Init, which would have level
    // 1 and a name.
    EXPECT_EQ(fromJson, Progress<JsonTag>{});
    EXPECT_EQ(fromBinary, Progress<BinaryTag>{});
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0].rfind("Deserialization failed due to: [json.exception.parse_error.101]", 0), 0u)
        << "logged once, by the saver";
    EXPECT_EQ(log.Errors()[1],
              "LoadConcurrent failed due to: cannot open the save file (No such file or directory)")
        << "the binary saver leaves this one to its caller, so the worker tells of it";
    // The unreadable text is kept; the fresh object handed back is not saved over it.
    EXPECT_EQ(ReadBytes(JsonFile()), "{\"level\":");
}

TEST_F(DataControllerTest, SaveConcurrentReturnsNormallyOnFailureAndSaysWhy) {
    using JsonTag = struct ConcurrentNull;
    using BinaryTag = struct ConcurrentBlocked;
    Controller<JsonTag>().Initialize(SaveType::Json);
    Controller<BinaryTag>().Initialize(SaveType::Binary);
    // A file cannot be renamed over a folder, so the binary save fails at its last step.
    fs::create_directories(BinaryFile() / "in-the-way");
    engine::LogCapture log;

    Controller<JsonTag>().SaveConcurrent(nullptr);
    Controller<BinaryTag>().SaveConcurrent(SampleProgress<BinaryTag>());

    ASSERT_EQ(log.Errors().size(), 2u);
    // The saver raises on null without logging, so this line can only come from the concurrent
    // variant.
    EXPECT_EQ(log.Errors()[0], "SaveConcurrent failed due to: Data cannot be null");
    EXPECT_EQ(log.Errors()[1].rfind("SaveConcurrent failed due to: cannot rename ", 0), 0u)
        << log.Errors()[1];
    EXPECT_FALSE(fs::exists(JsonFile()));
    EXPECT_TRUE(fs::is_directory(BinaryFile() / "in-the-way"));
}

TEST_F(DataControllerTest, SaveConcurrentFailureLoggedByTheSaverIsNotLoggedAgain) {
    using Tag = struct ConcurrentUnwritable;
    Controller<Tag>().Initialize(SaveType::Json);
    fs::create_directories(JsonFile() / "in-the-way");
    engine::LogCapture log;

    Controller<Tag>().SaveConcurrent(SampleProgress<Tag>());

    // Unlike the binary saver, the JSON saver logs a failed rename itself, so the worker has to
    // stay silent to keep this at one.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("File save failed due to: cannot rename ", 0), 0u) << log.Errors()[0];
}

// Threads that all make the first use of one controller at the same moment, each with a runtime of its own
// on the same data folder (as an application's loading thread beside its main thread).
template <class Tag>
void FirstUsesAtOnce(const fs::path& dataDirectory, int threadCount) {
    // Each thread builds its runtime before it arrives here, so the cost of starting up does not
    // spread the first uses apart.
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        // The latch and the path are captured by reference, which holds because every thread is
        // joined before this function returns. `i` is copied, as the loop goes on changing it.
        threads.emplace_back([&start, &dataDirectory, i] {
            engine::RuntimeOptions options;
            options.dataDirectory = dataDirectory;
            engine::Runtime runtime(options);
            start.arrive_and_wait();
            // Even threads save and odd ones load, so with eight threads four of each meet on the
            // same file.
            if (i % 2 == 0) {
                Controller<Tag>().Save(SampleProgress<Tag>());
            } else {
                (void)Controller<Tag>().Load();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// A different N is a different type, so each race starts with a controller that no thread has
// used.
template <int N>
struct RaceTag {};

// Every controller of the race finds its saver on every thread; exactly one thread tells that it chose JSON.
TEST_F(DataControllerTest, FirstUsesFromSeveralThreadsAtOnceAllFindTheSaver) {
    constexpr int kThreads = 8;
    // The comma fold runs the races one after another, each with its threads joined before the
    // next begins. All of them work on the same data.json.
    auto race = [this]<int... N>(std::integer_sequence<int, N...>) {
        (FirstUsesAtOnce<RaceTag<N>>(harness.DataDirectory(), kThreads), ...);
    };
    engine::LogCapture log;

    race(std::make_integer_sequence<int, 24>{});

    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    // 24 races with 8 threads each make 192 first uses, but only 24 lines: a thread that loses the
    // race must neither log nor choose again.
    std::vector<engine::LogLine> expected(24, {engine::LogLevel::Info, kInitializingWithJson});
    EXPECT_EQ(log.Lines(), expected) << "one line per controller";
    const Progress<RaceTag<0>> kept = Controller<RaceTag<0>>().Load();
    // Timing decides whether the last write was a sample (level 42) or the Init object of a first
    // load (level 1). A mixture of the two would match neither.
    EXPECT_TRUE(kept == SampleProgress<RaceTag<0>>() || kept.level == 1) << "one whole object in the file";
}

}  // namespace
}  // namespace CoreExtensions::testing
