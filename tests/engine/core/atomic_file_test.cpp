/*
 * Checks that a file is replaced as a whole or not at all, by comparing the bytes on disk with
 * what was asked for. Each test works in its own temporary folder, made before it and removed
 * after it. A snapshot of a folder, a map from path to contents, shows both damage to old files
 * and temporary files left behind. Two tests run writers in threads against a reader or a cleaner,
 * and check the outcome after the join.
 */
#include "engine/core/atomic_file.h"
#include "tests/engine/core/file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteRaw(const fs::path& file, std::string_view bytes) {
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything under a folder, so a failed write can be shown to have changed nothing at all.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string relative = fs::relative(entry.path(), folder).string();
        // A folder gets a marker instead of contents, so it counts as an entry too. The map sorts
        // by relative path, which makes two snapshots comparable whatever order the directory is
        // walked in.
        entries[relative] =
            entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path()).value_or("<unreadable>");
    }
    return entries;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's in place, so it needs a string it may
        // change; afterwards the pattern is the folder's path.
        std::string pattern = (fs::temp_directory_path() / "stonesprint-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
};

TEST_F(AtomicFileTest, CreatesMissingFoldersAndWritesTheContents) {
    const fs::path file = folder / "profiles" / "first" / "save.json";
    std::string error;

    ASSERT_TRUE(WriteFileAtomically(file, "{\"coins\": 3}", &error)) << error;

    EXPECT_EQ(ReadWholeFile(file), "{\"coins\": 3}");
    EXPECT_TRUE(error.empty());
}

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
    const fs::path file = folder / "save.json";
    // Long first, then short: writing 5 bytes over 5000 in place would leave a tail of x's.
    ASSERT_TRUE(WriteFileAtomically(file, std::string(5000, 'x')));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(WriteFileAtomically(file, "short"));
    }

    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"save.json", "short"}}));
}

TEST_F(AtomicFileTest, KeepsBytesExactly) {
    // The middle case takes 14 bytes: the 13 spelled out, with a NUL among them, and the literal's
    // own closing NUL. A C string copy would cut it short.
    const std::string cases[] = {"", std::string("nul\0inside\r\n\xff", 14), std::string(200000, 'z')};
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents.size());
        ASSERT_TRUE(WriteFileAtomically(folder / "data.bin", contents));
        EXPECT_EQ(ReadWholeFile(folder / "data.bin"), contents);
    }
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
    const fs::path file = folder / "private.json";
    WriteRaw(file, "old");
    // Renaming puts a new file at the path, so the old file's mode survives only if the writer
    // carries it over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(WriteFileAtomically(file, "new"));

    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, FailureChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        // Prepares the folder and returns the file to write.
        std::function<fs::path(const fs::path&)> arrange;
        rlim_t fileSizeLimit;  // 0: none
        const char* reasonPart;
    };
    const Case cases[] = {
        {"parent is a regular file",
         [](const fs::path& at) {
             WriteRaw(at / "blocker", "i am a file");
             return at / "blocker" / "save.json";
         },
         0, "cannot create folder"},
        {"target is a folder",
         [](const fs::path& at) {
             // The folder is not empty, so the snapshot also shows that what was inside is kept; a
             // plain file cannot be renamed onto a folder.
             fs::create_directories(at / "save.json");
             WriteRaw(at / "save.json" / "keep", "inside");
             return at / "save.json";
         },
         0, "cannot rename"},
        {"disk fills up while writing",
         [](const fs::path& at) {
             // The limit of 16 bytes is far below the 4096 written, so the write itself fails
             // while the old contents must stay.
             WriteRaw(at / "save.json", "old contents");
             return at / "save.json";
         },
         16, "File too large"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path at = folder / testCase.name;
        fs::create_directories(at);
        const fs::path file = testCase.arrange(at);
        const auto before = Snapshot(at);

        std::string error;
        bool didWrite = false;
        bool didWriteWithoutErrorText = false;
        {
            // The outcomes are stored and checked after this block, when the limit object is gone,
            // so it covers the two writes alone.
            std::optional<FileSizeLimit> limit;
            if (testCase.fileSizeLimit != 0)
                limit.emplace(testCase.fileSizeLimit);
            didWrite = WriteFileAtomically(file, std::string(4096, 'n'), &error);
            // The error text is optional, and the failure path must cope with its absence.
            didWriteWithoutErrorText = WriteFileAtomically(file, std::string(4096, 'n'));
        }

        EXPECT_FALSE(didWrite);
        EXPECT_FALSE(didWriteWithoutErrorText);
        EXPECT_NE(error.find(testCase.reasonPart), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(Snapshot(at), before);
    }
}

TEST_F(AtomicFileTest, ReaderNeverSeesAHalfWrittenFile) {
    const fs::path file = folder / "save.json";
    // The contents differ in letter and length, so an empty, cut or mixed file equals neither.
    const std::string first(64 * 1024, 'a');
    const std::string second(32 * 1024, 'b');
    ASSERT_TRUE(WriteFileAtomically(file, first));

    std::atomic<int> writersLeft{2};
    std::atomic<bool> didFail{false};
    auto writer = [&](const std::string& contents) {
        for (int round = 0; round < 25; ++round) {
            if (!WriteFileAtomically(file, contents))
                didFail = true;
        }
        --writersLeft;
    };
    // std::thread copies its arguments; std::cref passes the strings by reference, and they
    // outlive both joins.
    std::thread writerA(writer, std::cref(first));
    std::thread writerB(writer, std::cref(second));
    int tornReads = 0;
    while (writersLeft > 0) {
        std::optional<std::string> seen = ReadWholeFile(file);
        // A missing file counts as torn too: the old one may not disappear before the new one is
        // in place.
        if (!seen || (*seen != first && *seen != second))
            ++tornReads;
    }
    writerA.join();
    writerB.join();

    EXPECT_FALSE(didFail);
    EXPECT_EQ(tornReads, 0);
    EXPECT_EQ(Snapshot(folder).size(), 1u);
}

// A thread that starts using the file (a saver made, a store opened) clears away what killed saves left,
// while another thread of the same process is writing that file: the write in progress is never taken
// for a leftover of an earlier process with our pid.
TEST_F(AtomicFileTest, ClearingLeftoversNeverTakesAWriteInProgressOfThisProcess) {
    const fs::path file = folder / "data.json";
    const std::string contents(512 * 1024, 'd');
    std::atomic<bool> isWriting{true};
    // Plain variables written by the thread; they are read only after join, which makes its writes
    // visible here. The loop below watches only the atomic flag.
    int failedWrites = 0;
    std::string lastProblem;
    std::thread writer([&] {
        for (int round = 0; round < 40; ++round) {
            std::string problem;
            if (!WriteFileAtomically(file, contents, &problem)) {
                ++failedWrites;
                lastProblem = problem;
            }
        }
        isWriting = false;
    });
    while (isWriting)
        RemoveStaleTemporaryFiles(file);
    writer.join();

    EXPECT_EQ(failedWrites, 0) << lastProblem;
    EXPECT_EQ(Snapshot(folder).size(), 1u);
}

TEST_F(AtomicFileTest, ReadingWhatIsNotAReadableFileFails) {
    fs::create_directories(folder / "a-folder");
    const fs::path cases[] = {folder / "missing.json", folder / "a-folder"};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(ReadWholeFile(file, &error), std::nullopt);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(ReadWholeFile(file), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
