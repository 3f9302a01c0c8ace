/*
 * Runs a Runtime of its own over a new temporary data directory, loads scenes into it from text
 * and steps it by frames or by clock time. The directory is made before the runtime that is given
 * its path, and removed after it. Bad JSON and an unusable time step are logged, not thrown.
 */
#include "engine/testing/harness.h"

#include <atomic>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::filesystem::path MakeDataDirectory() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The random number tells processes apart, the counter harnesses within one process.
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
    runtime.reset();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDirectory, ignored);
}

bool Harness::LoadSceneText(const std::string& text, const std::string& sourceName) {
    std::string problem;
    const std::optional<nlohmann::json> document = ParseJson(text, &problem, kMaxSceneJsonDepth);
    if (!document) {
        Log::Error(sourceName + ": " + problem);
        return false;
    }
    RuntimeScope scope(*runtime);
    return SceneFile::LoadDocument(*runtime, *document, sourceName).has_value();
}

void Harness::Advance(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i)
        runtime->Frame();
}

void Harness::AdvanceTicks(int64_t ticks) {
    // With a delta of zero or less the clock would never reach its end and the loop below would
    // not finish.
    if (runtime->HeadlessDeltaTicks() <= 0) {
        Log::Error("Harness: cannot advance by time with a headless delta of " +
                   std::to_string(Time::ToSeconds(runtime->HeadlessDeltaTicks())) + " s");
        return;
    }
    // Read this runtime's own clock: another harness may be the current one.
    const int64_t end = runtime->GameClock().unscaledTicks + ticks;
    // Only whole frames run: at 4 ticks a frame, asking for 10 takes three frames and ends at 12.
    while (runtime->GameClock().unscaledTicks < end)
        runtime->Frame();
}

}  // namespace engine
