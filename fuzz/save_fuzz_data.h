#pragma once
// The data type both save-file fuzzers load: every kind of field a save holds, so the fuzzers reach every
// conversion of both readers.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core_extensions/save/save_data.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"

namespace CoreExtensions::fuzzing {

enum class Lane : int32_t { Left = 0, Middle = 1, Right = 2 };

struct Checkpoint {
    std::string name;
    std::vector<float> splits;
    bool operator==(const Checkpoint&) const = default;
    SAVE_DATA_FIELDS(Checkpoint, name, splits)
};

struct FuzzData : IData {
    int32_t level = 0;
    uint8_t lives = 0;
    int64_t coins = 0;
    uint32_t seed = 0;
    float bestTime = 0.0f;
    double playTime = 0.0;
    bool hasFinishedTutorial = false;
    Lane lane = Lane::Middle;
    std::string playerName;
    std::vector<int16_t> stars;
    std::vector<bool> unlocked;
    std::map<std::string, int32_t> counters;
    std::vector<Checkpoint> checkpoints;

    void Init() override { level = 1; }
    // Not defaulted: IData has no comparison of its own.
    bool operator==(const FuzzData& o) const {
        return level == o.level && lives == o.lives && coins == o.coins && seed == o.seed &&
               bestTime == o.bestTime && playTime == o.playTime &&
               hasFinishedTutorial == o.hasFinishedTutorial && lane == o.lane && playerName == o.playerName &&
               stars == o.stars && unlocked == o.unlocked && counters == o.counters &&
               checkpoints == o.checkpoints;
    }

    SAVE_DATA_FIELDS(FuzzData, level, lives, coins, seed, bestTime, playTime, hasFinishedTutorial, lane,
                     playerName, stars, unlocked, counters, checkpoints)
};

// A throw-away data directory for the whole run, and a silent log (a failure line per input is expected).
inline const std::filesystem::path& FuzzDataDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "stonesprint-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        engine::DataDirectory::Set(pattern);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return std::filesystem::path(pattern);
    }();
    return directory;
}

inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadBack(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

// A check that holds in every build: the fuzzer treats the abort as a finding.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace CoreExtensions::fuzzing
