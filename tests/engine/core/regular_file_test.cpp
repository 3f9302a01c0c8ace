// Bounded reads of regular files: the limit, and everything at a path that is not a regular file, refused
// without blocking and without reading.

#include "engine/core/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, made in SetUp and deleted with its contents in
// TearDown, so files left by one test can't be seen by another.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; `folder` takes the path only after that has succeeded.
        std::string pattern = (fs::temp_directory_path() / "stonesprint-regular-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = folder / name;
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before a test reads it.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path folder;
};

TEST_F(RegularFileTest, ReadsUpToAndIncludingTheLimit) {
    // The length keeps the embedded NUL: 9 bytes up to the newline, 1 NUL and 8 more make 18.
    // Without it the string would stop after the newline.
    const std::string bytes("line one\n\0line two", 18);
    const fs::path file = Write("names.txt", bytes);
    // Starts as a failure so that None afterwards shows the read wrote it.
    FileReadFailure failure = FileReadFailure::ReadError;

    EXPECT_EQ(ReadRegularFile(file, bytes.size(), nullptr, &failure), bytes);
    EXPECT_EQ(failure, FileReadFailure::None);
    EXPECT_EQ(ReadRegularFile(Write("empty.txt", ""), 0), "");
}

TEST_F(RegularFileTest, RefusesWhatItShouldNotReadWithAReason) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> arrange;
        uint64_t limit;
        FileReadFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& at) { return at / "missing.txt"; }, 100, FileReadFailure::CannotOpen,
         "cannot open: No such file or directory"},
        {"one byte over the limit",
         [this](const fs::path&) { return Write("big.txt", std::string(11, 'x')); }, 10,
         FileReadFailure::TooLarge, "too large: 11 bytes, the limit is 10"},
        {"folder",
         [](const fs::path& at) {
             fs::create_directories(at / "sub");
             return at / "sub";
         },
         100, FileReadFailure::NotRegularFile, "not a regular file (a folder)"},
        {"FIFO without a writer",
         [](const fs::path& at) {
             // Opening a FIFO for reading normally blocks until a writer comes, so a plain open
             // would hang here.
             EXPECT_EQ(::mkfifo((at / "pipe").c_str(), 0600), 0);
             return at / "pipe";
         },
         100, FileReadFailure::NotRegularFile, "not a regular file (a FIFO)"},
        {"device behind a link",
         [](const fs::path& at) {
             // /dev/zero never reaches an end, and behind a link it is the type of the target that
             // has to decide.
             fs::create_symlink("/dev/zero", at / "zero");
             return at / "zero";
         },
         100, FileReadFailure::NotRegularFile, "not a regular file (a device)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path file = testCase.arrange(folder);
        std::string error;
        FileReadFailure failure = FileReadFailure::None;

        EXPECT_EQ(ReadRegularFile(file, testCase.limit, &error, &failure), std::nullopt);

        EXPECT_EQ(failure, testCase.failure);
        EXPECT_EQ(error, testCase.reason);
    }
}

}  // namespace
}  // namespace engine
