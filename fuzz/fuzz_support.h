#pragma once
// Shared pieces of the fuzz targets: a throw-away folder per fuzzing process (with a copy of the shipped
// assets where a target needs them), the input written as the file a loader reads, a silenced log, and
// Require, which turns a broken promise of the engine into a crash that libFuzzer records.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

// Created on first use, removed when the process ends normally (a crash leaves it for a look).
class ScratchFolder {
public:
    explicit ScratchFolder(bool withShippedAssets) {
        std::string pattern = (std::filesystem::temp_directory_path() / "stonesprint-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = std::filesystem::canonical(pattern);
        if (withShippedAssets) {
            std::filesystem::copy(STONESPRINT_ASSETS_DIR, root / "assets",
                                  std::filesystem::copy_options::recursive);
        } else {
            std::filesystem::create_directories(root / "assets");
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path Assets() const { return root / "assets"; }

private:
    std::filesystem::path root;
};

inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Error lines are the expected answer to most inputs; printing them would only slow the fuzzer down.
// STONESPRINT_FUZZ_LOG=1 keeps them, to see why an input was refused.
inline void SilenceLog() {
    if (std::getenv("STONESPRINT_FUZZ_LOG") == nullptr)
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

// The target's scratch folder, made on first use (with a copy of the shipped assets when asked for).
template <bool WithShippedAssets>
const ScratchFolder& TargetFolder() {
    static const ScratchFolder folder(WithShippedAssets);
    return folder;
}

// What every target does before its first input: a quiet log, and its scratch folder made.
template <bool WithShippedAssets>
int InitializeTarget() {
    SilenceLog();
    (void)TargetFolder<WithShippedAssets>();
    return 0;
}

// A promise the engine breaks is a finding, like a crash.
inline void Require(bool isKept, const char* promise) {
    if (!isKept) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

}  // namespace fuzz
