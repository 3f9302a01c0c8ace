/*
 * Gives each test a fresh, empty folder that is removed with its contents afterwards, and
 * byte-exact access to files in it. The path in file is only a name at first: nothing creates
 * settings.json, so each test decides whether the store finds no file, raw bytes or an earlier
 * save.
 */
#pragma once
// The settings store tests' scratch folder and file helpers, shared by the files that test it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace engine::settings_test {

namespace fs = std::filesystem;

inline void WriteRaw(const fs::path& file, std::string_view bytes) {
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadAll(const fs::path& file) {
    std::ifstream input(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

inline bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}
// The size check must come first: with a shorter text the subtraction would wrap around and substr
// would throw.
inline bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stonesprint-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "settings.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    fs::path file;
};

}  // namespace engine::settings_test
