// Why a bounded read failed: a missing file apart from a broken one, which a first load of a save file
// relies on to create the file instead of refusing it.

#include "engine/core/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every test works in its own temporary folder, puts one entry there and passes it to
// ReadRegularFile. A good file must give back its exact bytes; a refused one must give no value,
// the matching FileReadFailure and a readable reason.
class ReadFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and
        // afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "stonesprint-read-failure-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Removes the symlink itself, not the device it points to.
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = folder / name;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path folder;
};

TEST_F(ReadFailureTest, AReadThatWorksReportsNoFailure) {
    // The explicit length keeps the zero byte and what follows it: 9 + 1 + 8 = 18.
    const std::string bytes("line one\n\0line two", 18);
    // Starts with a wrong value, so the check for None shows that a successful read sets it.
    FileReadFailure failure = FileReadFailure::ReadError;
    EXPECT_EQ(ReadRegularFile(Write("names.txt", bytes), FileKind::NameList, nullptr, &failure), bytes);
    EXPECT_EQ(failure, FileReadFailure::None);
}

TEST_F(ReadFailureTest, RefusesWhatItShouldNotReadWithAReason) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> arrange;
        FileReadFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& at) { return at / "missing.txt"; }, FileReadFailure::CannotOpen,
         "cannot open the save file (No such file or directory)"},
        {"one byte over the limit",
         [this](const fs::path&) {
             const fs::path file = Write("big.txt", "");
             // Growing an empty file gives it the size 16777216 + 1 without writing that much
             // data.
             fs::resize_file(file, MaxFileBytes(FileKind::SaveData) + 1);
             return file;
         },
         FileReadFailure::TooLarge,
         "the save file is 16777217 bytes, over the limit of 16777216 for a save file"},
        {"folder",
         [](const fs::path& at) {
             fs::create_directories(at / "sub");
             return at / "sub";
         },
         FileReadFailure::NotRegularFile, "the save file is a folder, not a regular file"},
        {"FIFO without a writer",
         [](const fs::path& at) {
             // Opening a FIFO for plain reading blocks until a writer comes, so a reader that did
             // that would hang here.
             EXPECT_EQ(::mkfifo((at / "pipe").c_str(), 0600), 0);
             return at / "pipe";
         },
         FileReadFailure::NotRegularFile, "the save file is a named pipe, not a regular file"},
        {"device behind a link",
         [](const fs::path& at) {
             // The expected reason names the device, so the link is followed before the kind of
             // file is judged.
             fs::create_symlink("/dev/zero", at / "zero");
             return at / "zero";
         },
         FileReadFailure::NotRegularFile, "the save file is a character device, not a regular file"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path file = testCase.arrange(folder);
        std::string error;
        FileReadFailure failure = FileReadFailure::None;

        EXPECT_EQ(ReadRegularFile(file, FileKind::SaveData, &error, &failure), std::nullopt);

        EXPECT_EQ(failure, testCase.failure);
        EXPECT_EQ(error, testCase.reason);
    }
}

}  // namespace
}  // namespace engine
