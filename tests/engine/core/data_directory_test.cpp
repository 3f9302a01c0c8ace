/*
 * Checks how the data directory is chosen from a flag, three environment variables and a fallback,
 * and that the choice then stays put until it is set again. Resolve is tested as a function of its
 * argument and the current environment, while Get and Set are tested through the directory they
 * share across the process. The fixture records that state before each test and puts it back
 * afterwards.
 */
#include "engine/core/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test changes the process environment and the current data directory; both go back afterwards so
// that no other test sees them.
class DataDirectoryTest : public ::testing::Test {
protected:
    // TearDown pairs this list with the saved values by index, so both must keep the same order.
    static constexpr const char* variables[] = {"STONESPRINT_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // An unset variable is stored as nullopt and an empty one as an empty string, so each
            // returns to exactly what it was. The text is copied because a later setenv may
            // invalidate the pointer from getenv.
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Read before the test body touches the environment, so the directory put back later does
        // not come from a test's variables.
        savedDirectory = DataDirectory::Get();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i)
            SetVariable(variables[i], saved[i]);
        DataDirectory::Set(savedDirectory);
    }

    static void SetVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument makes setenv replace an existing value.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved;
    fs::path savedDirectory;
};

TEST_F(DataDirectoryTest, ResolvePrefersFlagThenVariableThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<fs::path> flag;
        std::optional<std::string> dataDir, xdgDataHome, home;
        fs::path expected;
    };
    // Each row removes or spoils the winner of an earlier one to expose the next source. With an
    // empty variable and "/xdg", for example, the result is "/xdg/stonesprint": a folder name is
    // appended to the XDG and HOME bases, but not to a flag or to the program's own variable.
    const Case cases[] = {
        {"flag over everything", "/flag", "/env", "/xdg", "/home/ada", "/flag"},
        {"empty flag counts as none", fs::path(), "/env", "/xdg", "/home/ada", "/env"},
        {"variable over XDG and HOME", std::nullopt, "/env", "/xdg", "/home/ada", "/env"},
        {"empty variable is skipped", std::nullopt, "", "/xdg", "/home/ada", "/xdg/stonesprint"},
        {"XDG over HOME", std::nullopt, std::nullopt, "/xdg", "/home/ada", "/xdg/stonesprint"},
        {"empty XDG is skipped", std::nullopt, std::nullopt, "", "/home/ada",
         "/home/ada/.local/share/stonesprint"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "xdg", "/home/ada",
         "/home/ada/.local/share/stonesprint"},
        {"HOME alone", std::nullopt, std::nullopt, std::nullopt, "/home/ada",
         "/home/ada/.local/share/stonesprint"},
        {"empty HOME is skipped", std::nullopt, std::nullopt, std::nullopt, "", "./stonesprint-data"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "./stonesprint-data"},
        {"relative flag kept as given", "data", "/env", std::nullopt, std::nullopt, "data"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // All three are set or unset for every row, so nothing carries over from the row before.
        SetVariable("STONESPRINT_DATA_DIR", testCase.dataDir);
        SetVariable("XDG_DATA_HOME", testCase.xdgDataHome);
        SetVariable("HOME", testCase.home);

        EXPECT_EQ(DataDirectory::Resolve(testCase.flag), testCase.expected);
    }
}

TEST_F(DataDirectoryTest, GetWithoutSetIsTheResolvedDirectory) {
    // Run alone this is the process's first Get; after other tests it still holds, since they put back
    // the directory and the environment they found.
    EXPECT_EQ(DataDirectory::Get(), DataDirectory::Resolve(std::nullopt));
}

TEST_F(DataDirectoryTest, GetKeepsItsDirectoryUntilSetChangesIt) {
    // Saves must not move to another folder in the middle of a session.
    const fs::path first = DataDirectory::Get();
    // Changes a variable that Resolve would honour, to show that Get does not look at it again.
    setenv("STONESPRINT_DATA_DIR", (first / "changed-later").c_str(), 1);
    EXPECT_EQ(DataDirectory::Get(), first);

    DataDirectory::Set("/chosen/by/flag");
    EXPECT_EQ(DataDirectory::Get(), fs::path("/chosen/by/flag"));
}

}  // namespace
}  // namespace engine
