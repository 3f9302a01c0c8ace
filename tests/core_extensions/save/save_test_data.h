#pragma once
// Data types and a fixture for the save system tests. Each controller test uses its own tag type, so it
// gets a controller of its own: controllers live for the whole process.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core_extensions/save/save_data.h"
#include "engine/testing/harness.h"

namespace CoreExtensions::testing {

enum class Medal : int32_t { None = 0, Bronze = 1, Gold = 3 };

template <class Tag = void>
struct Progress : IData {
    int32_t level = 0;
    float bestTime = 0.0f;
    std::string playerName;
    std::vector<int32_t> stars;
    std::map<std::string, int32_t> counters;
    Medal medal = Medal::None;
    bool hasFinishedTutorial = false;

    // The thread of the last Init(), to show where a concurrent load ran.
    static inline std::thread::id initThread;

    void Init() override {
        level = 1;
        playerName = "new racer";
        initThread = std::this_thread::get_id();
    }
    bool operator==(const Progress& other) const {
        return level == other.level && bestTime == other.bestTime && playerName == other.playerName &&
               stars == other.stars && counters == other.counters && medal == other.medal &&
               hasFinishedTutorial == other.hasFinishedTutorial;
    }

    SAVE_DATA_FIELDS(Progress, level, bestTime, playerName, stars, counters, medal, hasFinishedTutorial)
};

// A filled-in object, different in every field from a fresh one and from Init().
template <class Tag = void>
Progress<Tag> SampleProgress() {
    Progress<Tag> progress;
    progress.level = 42;
    progress.bestTime = 12.5f;
    progress.playerName = "Ayşe";
    progress.stars = {3, 1, 2};
    progress.counters = {{"jumps", 7}, {"falls", 2}};
    progress.medal = Medal::Gold;
    progress.hasFinishedTutorial = true;
    return progress;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output << bytes;
}

// Everything in `folder` whose name is not `keep`: leftovers of an interrupted save.
inline std::vector<std::string> OtherEntries(const std::filesystem::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != keep)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace CoreExtensions::testing
