// What both savers share: first load, round trips, whole-file replacement, crashes and full disks during a
// save, files that are not regular files, paths inside and outside the editor.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include <gtest/gtest.h>

#include "core_extensions/save/binary_saver.h"
#include "core_extensions/save/json_saver.h"
#include "core_extensions/save/save_type.h"
#include "engine/core/log.h"
#include "tests/core_extensions/save/save_test_data.h"
#include "tests/engine/core/file_size_limit.h"

namespace CoreExtensions::testing {
namespace {

namespace fs = std::filesystem;
using Data = Progress<>;

// Each call gives a new saver with no memory of earlier ones, so tests also use it to stand for
// the next run of the program.
std::unique_ptr<ISaver<Data>> MakeSaver(SaveType type) {
    if (type == SaveType::Binary)
        return std::make_unique<BinarySaver<Data>>();
    return std::make_unique<JsonSaver<Data>>();
}

std::string FileNameOf(SaveType type) {
    return type == SaveType::Binary ? "data.bin" : "data.json";
}

// GoogleTest appends this to the test names and accepts only letters, digits and underscores in
// it.
std::string FormatName(const ::testing::TestParamInfo<SaveType>& info) {
    return info.param == SaveType::Binary ? "Binary" : "Json";
}

class SaverTest : public ::testing::TestWithParam<SaveType> {
protected:
    engine::Harness harness;
    // Declared after the harness on purpose: making a saver already looks in the data folder for
    // leftover temporaries, and members are constructed in this order.
    std::unique_ptr<ISaver<Data>> saver = MakeSaver(GetParam());

    std::string FileName() const { return FileNameOf(GetParam()); }
    fs::path File() const { return harness.DataDirectory() / FileName(); }
    bool IsJson() const { return GetParam() == SaveType::Json; }

    // A child process dies of SIGXFSZ while saving `data` is written (it must take over 4 KiB), as if the
    // game were killed or the phone lost power half-way through the save.
    void KillASaveHalfWay(const Data& data) {
        // The statement runs in a child process, so the lowered limit and the signal setting never
        // reach the test itself. With the default action, the write that crosses 4096 bytes kills
        // the child. Data that fits would let it reach _Exit(0), which fails the expectation
        // instead of passing unnoticed.
        EXPECT_EXIT(
            {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, SIG_DFL);
                saver->Save(data);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGXFSZ), "");
    }
};

INSTANTIATE_TEST_SUITE_P(BothFormats, SaverTest, ::testing::Values(SaveType::Json, SaveType::Binary),
                         FormatName);

TEST_P(SaverTest, FirstLoadCallsInitAndLeavesThatObjectInTheFile) {
    engine::LogCapture log;
    const Data loaded = saver->Load();

    Data expected;
    expected.Init();
    EXPECT_EQ(loaded, expected);
    ASSERT_TRUE(fs::is_regular_file(File()));
    // A second saver has only the file to go by, so this shows that the object was written and not
    // just returned.
    EXPECT_EQ(MakeSaver(GetParam())->Load(), expected);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(SaverTest, LoadReturnsWhatWasSaved) {
    const Data sample = SampleProgress();
    saver->Save(sample);

    EXPECT_EQ(saver->Load(), sample);
    EXPECT_EQ(MakeSaver(GetParam())->Load(), sample);
}

TEST_P(SaverTest, AShorterSaveReplacesTheWholeFile) {
    Data shorter = SampleProgress();
    saver->Save(shorter);
    const std::string shorterBytes = ReadBytes(File());
    Data longer = SampleProgress();
    // Makes the file several thousand bytes longer than the first one, so that leftovers of it
    // would show.
    longer.playerName.assign(5000, 'L');
    longer.stars.assign(300, 2);
    saver->Save(longer);
    ASSERT_GT(fs::file_size(File()), shorterBytes.size());

    saver->Save(shorter);

    // Loading alone would not prove this for the binary format, whose reader ignores bytes after
    // the object; an old tail shows only in the raw bytes.
    EXPECT_EQ(ReadBytes(File()), shorterBytes);
    EXPECT_EQ(saver->Load(), shorter);
}

TEST_P(SaverTest, SavingNothingRaisesWithoutALogLineAndKeepsTheFile) {
    saver->Save(SampleProgress());
    // Taken so that the check at the end can show that a null save does not empty or remove what
    // is there.
    const std::string before = ReadBytes(File());
    engine::LogCapture log;

    try {
        saver->Save(nullptr);
        FAIL() << "no failure raised";
    } catch (const NullDataError& failure) {
        EXPECT_STREQ(failure.what(), "Data cannot be null");
    }

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_P(SaverTest, DeleteRemovesTheFileAndIsQuietWithoutOne) {
    saver->Save(SampleProgress());
    engine::LogCapture log;

    saver->Delete();
    EXPECT_FALSE(fs::exists(File()));
    // With the file already gone, deleting again must neither raise nor log.
    saver->Delete();

    EXPECT_TRUE(log.Lines().empty());
    Data expected;
    expected.Init();
    // After Delete the next Load is a first load again and goes through Init.
    EXPECT_EQ(saver->Load(), expected);
}

TEST_P(SaverTest, DeleteLeavesAFolderAtThePathAlone) {
    // The folder is left empty on purpose: std::filesystem::remove would delete an empty folder,
    // while a filled one would survive by failing.
    fs::create_directories(File());
    saver->Delete();
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_P(SaverTest, PathsOutsideAndInsideTheEditor) {
    const std::string buildPath = (harness.DataDirectory() / FileName()).string();
    // Relative, so in the editor the file's place depends on the current folder at the time of the
    // call.
    const std::string editorPath = "Assets/" + FileName();
    EXPECT_EQ(saver->BuildSavePath(), buildPath);
    EXPECT_EQ(saver->EditorSavePath(), editorPath);
    EXPECT_EQ(saver->GetPath(), buildPath);

    const fs::path project = harness.DataDirectory() / "project";
    fs::create_directories(project);
    // The current folder belongs to the whole process and has to be put back, or later tests would
    // run inside this test's project.
    const fs::path previousFolder = fs::current_path();
    fs::current_path(project);
    {
        engine::RuntimeOptions options;
        options.isEditor = true;
        options.dataDirectory = harness.DataDirectory();
        // Lives only inside this block. The saver was made before it and still follows it, so the
        // path is worked out at each call and not kept from construction.
        engine::Runtime editor(options);

        EXPECT_EQ(saver->GetPath(), editorPath);
        saver->Save(SampleProgress());
        EXPECT_EQ(saver->Load(), SampleProgress());
    }
    fs::current_path(previousFolder);

    // Only "project" was created above, so the save made the Assets folder itself.
    EXPECT_TRUE(fs::is_regular_file(project / "Assets" / FileName()));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(saver->GetPath(), buildPath);
}

TEST_P(SaverTest, ACrashDuringASaveLeavesThePreviousFile) {
    const Data previous = SampleProgress();
    saver->Save(previous);
    const std::string before = ReadBytes(File());
    Data next = SampleProgress();
    // 256 KiB is far over the 4096-byte limit in the child, so the write is cut off part-way in
    // either format.
    next.playerName.assign(256 * 1024, 'n');

    KillASaveHalfWay(next);

    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(saver->Load(), previous);
    // The new data goes to a temporary beside the save and replaces it only once complete, which
    // is why the kill leaves a stray file and not a damaged save.
    EXPECT_EQ(OtherEntries(harness.DataDirectory(), FileName()).size(), 1u) << "the torn temporary file";
    // The leftover must not get in the way of the next save.
    saver->Save(next);
    EXPECT_EQ(saver->Load(), next);
}

// The killed save's temporary goes when the next run makes its saver; so does one bearing this process's
// pid (an earlier process that had the same pid: nothing of ours is being written). A temporary of a
// process that still runs may be its save in progress and stays.
TEST_P(SaverTest, TheTemporaryOfAKilledSaveIsRemovedAtTheNextStart) {
    saver->Save(SampleProgress());
    const std::string before = ReadBytes(File());
    Data next = SampleProgress();
    next.playerName.assign(256 * 1024, 'n');
    KillASaveHalfWay(next);
    const std::vector<std::string> torn = OtherEntries(harness.DataDirectory(), FileName());
    ASSERT_EQ(torn.size(), 1u);
    EXPECT_EQ(torn[0].rfind("." + FileName() + ".tmp-", 0), 0u) << torn[0];
    // Temporaries are named after the save file, the writer's pid and a number. The saver from the
    // fixture has no save under way at this point, so a file with this pid cannot be in use.
    const std::string samePid = "." + FileName() + ".tmp-" + std::to_string(::getpid()) + "-999";
    // The parent process serves as a pid that is sure to belong to someone else and, normally, to
    // be still running.
    const std::string running = "." + FileName() + ".tmp-" + std::to_string(::getppid()) + "-1";
    WriteBytes(harness.DataDirectory() / samePid, "torn");
    WriteBytes(harness.DataDirectory() / running, "in progress");
    engine::LogCapture log;

    // Making the saver is what cleans up; no load or save is needed.
    const std::unique_ptr<ISaver<Data>> restarted = MakeSaver(GetParam());

    EXPECT_EQ(OtherEntries(harness.DataDirectory(), FileName()), std::vector<std::string>{running});
    // The two are the killed child's temporary and the one with this process's pid.
    const std::string removed =
        "Save file " + File().string() + ": removed 2 temporary files left by an interrupted save";
    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, removed}}));
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(restarted->Load(), SampleProgress());
}

TEST_P(SaverTest, AFullDiskFailsTheSaveAndKeepsThePreviousFile) {
    saver->Save(SampleProgress());
    const std::string before = ReadBytes(File());
    Data next = SampleProgress();
    next.playerName.assign(64 * 1024, 'n');
    engine::LogCapture log;

    std::string reason;
    {
        // Limited to this block, so the checks that follow run without it. Here the save gets an
        // error back and must clean up after itself, unlike in the crash tests where the process
        // dies.
        engine::FileSizeLimit diskFull(4096);
        try {
            saver->Save(next);
            FAIL() << "no failure raised";
        } catch (const SaveFileError& failure) {
            reason = failure.what();
        }
    }

    // This is the system's text for a write past the file size limit, so the failure comes from
    // writing the data and not from an earlier step.
    EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
    if (IsJson()) {
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"File save failed due to: " + reason});
    } else {
        EXPECT_TRUE(log.Lines().empty()) << "the binary saver leaves write failures to its caller";
    }
    EXPECT_EQ(ReadBytes(File()), before);
    // A save that fails but lives on removes its own temporary, so nothing waits for the next
    // start.
    EXPECT_TRUE(OtherEntries(harness.DataDirectory(), FileName()).empty());
}

TEST_P(SaverTest, AFolderInTheWayFailsTheRenameAndStays) {
    fs::create_directories(File());
    // Gives the folder something to lose, so a save that cleared the path to make room would be
    // caught.
    WriteBytes(File() / "keep", "inside");
    engine::LogCapture log;

    std::string reason;
    try {
        saver->Save(SampleProgress());
        FAIL() << "no failure raised";
    } catch (const SaveFileError& failure) {
        reason = failure.what();
    }

    // The temporary was already written in full, so this failure comes at the very last step and
    // still has to remove it.
    EXPECT_NE(reason.find("cannot rename"), std::string::npos) << reason;
    if (IsJson()) {
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"File save failed due to: " + reason});
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(ReadBytes(File() / "keep"), "inside");
    EXPECT_TRUE(OtherEntries(harness.DataDirectory(), FileName()).empty());
}

TEST_P(SaverTest, DataTooLargeForASaveFileIsRefusedBeforeWriting) {
    saver->Save(SampleProgress());
    const std::string before = ReadBytes(File());
    Data huge = SampleProgress();
    // The name alone fills the whole 16777216 bytes, so its length and the other fields push the
    // data over in both formats.
    huge.playerName.assign(detail::kMaxSaveFileBytes, 'h');
    engine::LogCapture log;

    EXPECT_THROW(saver->Save(huge), SaveDataError);

    // Both savers log this one, unlike write failures, which the binary saver leaves to its
    // caller.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Serialization failed due to: the data takes ", 0), 0u)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("bytes, more than the 16777216 a save file may hold"), std::string::npos);
    EXPECT_EQ(ReadBytes(File()), before);
}

// What sits at the save path instead of a readable save: the load fails with one line naming the file and
// the reason, and nothing is written over it.
TEST_P(SaverTest, WhatIsNotARegularFileIsRefusedWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> arrange;
        const char* reason;
    };
    // A plain open of a FIFO for reading waits until someone writes to it, so the load must refuse
    // it without hanging. The device is reached through a link, so the type judged is that of the
    // target. The last file is an ordinary one, stretched a single byte over the limit.
    const Case cases[] = {
        {"folder", [](const fs::path& at) { fs::create_directories(at); },
         "the save file is a folder, not a regular file"},
        {"FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "the save file is a named pipe, not a regular file"},
        {"device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
         "the save file is a character device, not a regular file"},
        {"over the size limit",
         [](const fs::path& at) {
             WriteBytes(at, "{}");
             fs::resize_file(at, detail::kMaxSaveFileBytes + 1);
         },
         "the save file is 16777217 bytes, over the limit of 16777216 for a save file"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Clears whatever the previous case put there, folders included; for a link it removes
        // only the link and not /dev/null.
        fs::remove_all(File());
        testCase.arrange(File());
        // symlink_status does not follow links, so a link replaced by a regular file would show as
        // a change.
        const auto typeBefore = fs::symlink_status(File()).type();
        engine::LogCapture log;

        EXPECT_THROW(saver->Load(), SaveFileError);

        // Both formats log this line, whereas a file that cannot be opened is logged by the JSON
        // saver alone.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Couldn't read data from " + File().string() +
                                                         " due to: " + testCase.reason});
        EXPECT_EQ(fs::symlink_status(File()).type(), typeBefore);
    }
}

TEST_P(SaverTest, AFileThatCannotBeOpenedIsLoggedOnlyByTheJsonSaver) {
    // The entry exists but its target does not, so the load must report a failed open instead of
    // treating it as a first load and calling Init.
    fs::create_symlink(harness.DataDirectory() / "gone", File());
    engine::LogCapture log;

    try {
        saver->Load();
        FAIL() << "no failure raised";
    } catch (const SaveFileOpenError& failure) {
        EXPECT_STREQ(failure.what(), "cannot open the save file (No such file or directory)");
    }

    if (IsJson()) {
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"Couldn't read data from " + File().string() +
                                           " due to: cannot open the save file (No such file or directory)"});
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
    // The link was neither removed nor replaced by a new save.
    EXPECT_TRUE(fs::is_symlink(File()));
}

}  // namespace
}  // namespace CoreExtensions::testing
