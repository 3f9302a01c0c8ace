// The windowed game's preference folder (the flag and the environment variable first, as headless runs
// read them, then SDL's folder for the game) and the haptic pulse of each impact.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/platform/sdl/sdl_data_directory.h"
#include "engine/platform/sdl/sdl_haptics.h"

namespace engine {
namespace {

// Sets an environment variable for the test's lifetime, restoring what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(WindowedDataDirectory, TheFlagThenTheVariableThenSdlsFolderForTheGame) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("stonesprint-prefs-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    // SDL's folder follows the XDG rules on Linux: kept inside the test's own folder.
    ScopedVariable xdg("XDG_DATA_HOME", home.string());
    {
        ScopedVariable variable("STONESPRINT_DATA_DIR", "/tmp/from-variable");
        EXPECT_EQ(ResolveWindowedDataDirectory(std::filesystem::path("/tmp/from-flag")), "/tmp/from-flag");
        EXPECT_EQ(ResolveWindowedDataDirectory(std::nullopt), "/tmp/from-variable");
    }
    ScopedVariable empty("STONESPRINT_DATA_DIR", "");
    const std::filesystem::path preferences = ResolveWindowedDataDirectory(std::nullopt);
    EXPECT_EQ(preferences, home / "stonesprint" / "");
    EXPECT_TRUE(std::filesystem::is_directory(preferences));
    std::filesystem::remove_all(home);
}

TEST(SdlHapticPulses, HeavierImpactsAreStrongerAndLonger) {
    const HapticPulse light = PulseOf(HapticImpact::Light);
    const HapticPulse medium = PulseOf(HapticImpact::Medium);
    const HapticPulse heavy = PulseOf(HapticImpact::Heavy);
    EXPECT_GT(light.strength, 0.0f);
    EXPECT_LT(light.strength, medium.strength);
    EXPECT_LT(medium.strength, heavy.strength);
    EXPECT_LE(heavy.strength, 1.0f);
    EXPECT_GT(light.milliseconds, 0u);
    EXPECT_LT(light.milliseconds, medium.milliseconds);
    EXPECT_LT(medium.milliseconds, heavy.milliseconds);
}

}  // namespace
}  // namespace engine
