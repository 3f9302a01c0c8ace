/*
 * Builds a runtime around a fresh folder in the system's temporary directory and drives it in
 * whole frames. The folder is created before the runtime that receives its path, and the
 * destructor takes them down in the opposite order.
 */
#include "engine/core/harness.h"

#include <atomic>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::filesystem::path MakeDataDirectory() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The random number keeps processes apart, the atomic counter the harnesses within one
    // process.
    const auto path = std::filesystem::temp_directory_path() /
                      ("stonesprint-test-" + std::to_string(device()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

Harness::Harness(uint64_t seed, std::filesystem::path assetsDirectory) : dataDirectory(MakeDataDirectory()) {
    RuntimeOptions options;
    options.assetsDirectory = std::move(assetsDirectory);
    options.dataDirectory = dataDirectory;
    options.seed = seed;
    runtime = std::make_unique<Runtime>(options);
}

Harness::~Harness() {
    // The runtime goes first, so it never shuts down with its folder already removed.
    runtime.reset();
    std::error_code ignored;
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::filesystem::remove_all(dataDirectory, ignored);
}

bool Harness::LoadSceneText(const std::string& text, const std::string& sourceName) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error(sourceName + ": malformed JSON at byte " + std::to_string(error.byte));
        return false;
    }
    return SceneFile::LoadDocument(*runtime, document, sourceName).has_value();
}

void Harness::Advance(int frames) {
    for (int i = 0; i < frames; ++i)
        runtime->Frame();
}

void Harness::AdvanceSeconds(float seconds) {
    // The microsecond taken off absorbs rounding in the summed frame times: for one second, a
    // clock at 0.9999999 counts as done instead of costing an extra frame.
    const double end = Time::UnscaledTime() + static_cast<double>(seconds) - 1e-6;
    while (Time::UnscaledTime() < end)
        runtime->Frame();
}

}  // namespace engine
