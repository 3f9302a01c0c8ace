/*
 * Starts, resets and plays the game without a window for the benchmarks, and reads the outcome
 * back. StartGame and RestartGame both end in LoadGame, which installs the systems, stores the
 * level count and only then loads the main scene. PlayRecklessRace builds on StartGame and steps
 * frames until two analytics events have been recorded. The readers look their objects up in the
 * scene at each call and keep nothing between calls, so they also work after a restart.
 */
#include "game_under_test.h"

#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/ui_manager.h"
#include "game/racers/base_character.h"

namespace bench {

namespace {

std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() / "stonesprint-game-bench";
}

// Works on the raw bytes, so even the last bit of a float counts, and 0.0 and -0.0 differ. Pass
// only types without padding, whose bytes would be indeterminate.
void Fold(uint32_t& digest, const void* bytes, size_t size) {
    // FNV-1a: order-sensitive, so two racers swapping places changes it too.
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        digest ^= data[i];
        digest *= 16777619u;
    }
}

bool LoadGame(engine::Runtime& runtime, int32_t savedLevelCount) {
    // As the headless runner installs them: nothing is drawn, so no bone is posed.
    app::InstallSystems(runtime, {.writesAnalyticsFile = false, .posesBones = false});
    runtime.Settings().SetInt(game::LevelManager::PrefsLevelKey, savedLevelCount);
    return runtime.LoadScene(runtime.AssetPath("scenes/main.json").value());
}

}  // namespace

std::unique_ptr<engine::Runtime> StartGame(uint64_t seed, int32_t savedLevelCount) {
    std::filesystem::create_directories(DataFolder());
    engine::RuntimeOptions options;
    options.dataDirectory = DataFolder();
    options.seed = seed;
    auto runtime = std::make_unique<engine::Runtime>(options);
    app::RegisterAllComponents(runtime->Components());
    if (!LoadGame(*runtime, savedLevelCount))
        return nullptr;
    return runtime;
}

// Component types are not registered again here, so the runtime must be one that StartGame made.
bool RestartGame(engine::Runtime& runtime, uint64_t seed, int32_t savedLevelCount) {
    runtime.Reset(seed);
    return LoadGame(runtime, savedLevelCount);
}

const std::vector<engine::AnalyticsEvent>& Events(engine::Runtime& runtime) {
    auto& sdk = runtime.GetSystem<engine::PlatformServices>()->GetAnalytics();
    // The cast to a reference throws std::bad_cast if the installed SDK is not the recording one.
    return dynamic_cast<engine::RecordingAnalyticsSdk&>(sdk).Events();
}

const char* BoardText(engine::Runtime& runtime) {
    const auto* ui = runtime.GetScene().FindFirst<game::UIManager>();
    return ui != nullptr && ui->namesList ? ui->namesList->text.data() : nullptr;
}

std::string LevelName(engine::Runtime& runtime) {
    const auto* levels = runtime.GetScene().FindFirst<game::LevelManager>();
    // currentLevel only shows that a level is placed; the name itself comes from the front of
    // shuffledLevels.
    if (levels == nullptr || !levels->currentLevel || levels->shuffledLevels.empty() ||
        !levels->shuffledLevels.front())
        return {};
    return levels->shuffledLevels.front()->GetGameObject().Name();
}

uint32_t SimulationDigest(engine::Runtime& runtime) {
    uint32_t digest = 2166136261u;
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    if (manager == nullptr)
        return digest;
    // Racers are folded in list order and null entries add nothing, so a reordered list changes
    // the digest as well.
    for (const auto& racer : manager->levelCharacters) {
        if (!racer)
            continue;
        const glm::vec3 position = racer->GetTransform().Position();
        Fold(digest, &position, sizeof position);
        const bool isStone = racer->HasTurnedToStone();
        Fold(digest, &isStone, sizeof isStone);
    }
    const int64_t finishers = static_cast<int64_t>(manager->finishedCharacters.size());
    Fold(digest, &finishers, sizeof finishers);
    return digest;
}

bool PlayRecklessRace(int32_t level, uint64_t seed, PlayedRace& played) {
    // Frames before a race that has not been decided counts as broken (300 s of game time).
    constexpr int kFrameLimit = 60 * 300;
    auto runtime = StartGame(seed, level - 1);
    if (!runtime)
        return false;
    const double loadedAt = engine::Time::GameTime();
    app::RaceBot bot(*runtime, app::BotKind::Reckless);
    const auto start = std::chrono::steady_clock::now();
    // The events are checked before each frame, so the loop ends right after the frame that
    // records the second one.
    for (int frame = 0; frame < kFrameLimit && Events(*runtime).size() < 2; ++frame) {
        runtime->Frame();
        bot.AfterFrame(true);
    }
    // Both times are filled in even when the race was not decided; only a failed load leaves
    // `played` untouched.
    played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played.gameSeconds = engine::Time::GameTime() - loadedAt;
    return Events(*runtime).size() >= 2 && LevelName(*runtime) == "Level" + std::to_string(level);
}

void RemoveDataFolder() {
    // The overload with an error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
}

}  // namespace bench
