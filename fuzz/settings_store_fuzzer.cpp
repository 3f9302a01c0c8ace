// The player's settings file. Whatever the bytes: the store opens; a file it cannot use is moved aside
// byte for byte, never lost; and every value it read comes back the same after a save and a fresh open.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_document.h"
#include "engine/core/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh folder each time: corrupt files are moved aside beside the settings file.
    const std::filesystem::path folder = Folder().Root() / "data";
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "settings.json";
    fuzz::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    engine::SettingsStore store(file);
    store.SetInt("fuzz.marker", 7);
    const engine::SettingsStore reopened(file);
    fuzz::Require(reopened.GetInt("fuzz.marker", 0) == 7, "a saved value reads back");

    size_t asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos)
            continue;
        ++asideCount;
        fuzz::Require(Contents(entry.path()) == input, "a file moved aside keeps every byte");
    }
    fuzz::Require(asideCount <= 1, "only the one corrupt file is moved aside");

    // Every key the store took from the file reads the same in the store that opened the saved file.
    const std::optional<nlohmann::json> document = engine::ParseJson(input);
    if (asideCount == 0 && document && document->is_object()) {
        constexpr int32_t kNoInt = std::numeric_limits<int32_t>::min();
        for (const auto& [key, value] : document->items()) {
            if (key == "fuzz.marker")
                continue;
            fuzz::Require(store.HasKey(key) == reopened.HasKey(key), "a key survives a save");
            fuzz::Require(store.GetInt(key, kNoInt) == reopened.GetInt(key, kNoInt),
                          "an integer survives a save");
            const float before = store.GetFloat(key, -1.5f);
            const float after = reopened.GetFloat(key, -1.5f);
            fuzz::Require(before == after, "a float survives a save");
            fuzz::Require(store.GetString(key, "\x01") == reopened.GetString(key, "\x01"),
                          "a text survives a save");
        }
    }
    return 0;
}
