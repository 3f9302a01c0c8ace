// The balance report's targets, read from the levels as the game loads them: the scene goes through the
// real loader into a runtime of its own that plays no frame, so a target set in a template or an override
// counts as the race would see it.

#include <cmath>
#include <span>
#include <string>

#include "app/balance_report.h"
#include "app/bot_table.h"
#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "tools/balance_targets.h"

namespace app {

std::optional<std::vector<std::vector<std::optional<WinRateBand>>>> ReadBalanceTargets(
    const std::filesystem::path& assetsDirectory, const std::filesystem::path& scene, std::string& problem) {
    engine::LogCapture log;
    engine::RuntimeOptions options;
    options.assetsDirectory = assetsDirectory;
    engine::Runtime runtime(options);
    RegisterAllComponents(runtime.Components());
    InstallSystems(runtime, {.writesAnalyticsFile = false});
    if (!runtime.LoadScene(scene)) {
        const std::vector<std::string> errors = log.Errors();
        problem = errors.empty() ? scene.string() + ": cannot be loaded" : errors.front();
        return std::nullopt;
    }
    const game::LevelManager* manager = runtime.GetScene().FindFirst<game::LevelManager>(true);
    if (manager == nullptr) {
        problem = scene.string() + ": no LevelManager with levels";
        return std::nullopt;
    }
    const std::span<const BotType> bots = BotTypes();
    std::vector<std::vector<std::optional<WinRateBand>>> levels;
    for (const auto& level : manager->levels) {
        std::vector<std::optional<WinRateBand>> bands(bots.size());
        const tools::BalanceTargets* targets =
            level ? level->GetGameObject().GetComponent<tools::BalanceTargets>() : nullptr;
        for (size_t slot = 0; targets != nullptr && slot < bots.size(); ++slot) {
            const glm::vec2 band = targets->BandOf(bots[slot].name);
            if (band == tools::BalanceTargets::kNoTarget)
                continue;
            if (!(band.x >= 0.0f && band.x <= band.y && band.y <= 1.0f)) {
                problem = targets->GetGameObject().Path() + ": BalanceTargets \"" + std::string(bots[slot].name) +
                          "\" must be [least, most] with 0 <= least <= most <= 1, not [" +
                          std::to_string(band.x) + ", " + std::to_string(band.y) + "]";
                return std::nullopt;
            }
            // Kept to the four places the level file is written with, not the float's tail.
            const auto places = [](float rate) { return std::round(static_cast<double>(rate) * 1e4) / 1e4; };
            bands[slot] = WinRateBand{places(band.x), places(band.y)};
        }
        levels.push_back(std::move(bands));
    }
    return levels;
}

}  // namespace app
