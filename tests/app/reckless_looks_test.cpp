// Whole races on every level with the reckless bot: whenever the racer runs through one of the watcher's
// looks, it is turned to stone.
//
// "Runs through a look" means: on two physics steps in a row while the watcher's detection is on, the
// racer is moving, is neither stone nor finished, and a ray of the watcher's fan, cast from its eyes along
// its current heading, strikes the racer before anything else. Looks that the racer does not run through
// are legitimate escapes: it stands behind a computer racer or a crate (a ray stops at the first collider
// it meets), it is still stone from an earlier look or breaking out, or the gaze sweeps past it between
// two physics steps while the watcher looks around.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/player.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/looker.h"

namespace {

// Whether a ray of the watcher's fan, cast now, strikes `racer` first.
bool FanStrikes(engine::PhysicsWorld& world, const game::Looker& watcher, const game::BaseCharacter& racer) {
    if (!watcher.rayPoint)
        return false;
    const glm::vec3 origin = watcher.rayPoint->Position();
    const float heading = watcher.rayPoint->EulerAngles().y;
    for (int32_t i = 0; i < watcher.rayCount; ++i) {
        const glm::vec3 direction =
            game::detail::FanDirection(heading, watcher.GetTransform().Up(),
                                       game::detail::FanAngle(i, watcher.rayCount, watcher.rayAngle));
        engine::RaycastHit hit;
        if (world.Raycast(origin, direction, watcher.maxRayDistance, watcher.rayMask, hit) &&
            hit.Object() == &racer.GetGameObject()) {
            return true;
        }
    }
    return false;
}

struct LookRecord {
    double opened = 0.0;
    // When the racer was first seen running through the look; negative if it never was.
    double ranThroughAt = -1.0;
    // When the racer turned to stone after that; negative if it did not.
    double stoneAt = -1.0;
    bool didFinishInGrace = false;
};

struct RaceRecord {
    std::vector<LookRecord> looks;
    bool isDecided = false;
};

// One race of `level` with the reckless bot, watched after every frame.
RaceRecord PlayRecklessly(int32_t level, uint64_t seed) {
    engine::Harness harness(seed);
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    harness.GetRuntime().Settings().SetInt(game::LevelManager::PrefsLevelKey, level - 1);
    RaceRecord race;
    if (!harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value()))
        return race;
    auto& analytics = dynamic_cast<engine::RecordingAnalyticsSdk&>(
        harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics());
    auto* world = harness.GetRuntime().GetSystem<engine::PhysicsWorld>();
    app::RaceBot bot(harness.GetRuntime(), app::BotKind::Reckless);
    bool wasDetecting = false;
    bool wasExposed = false;
    int64_t lastStep = engine::Time::PhysicsStepCount();
    for (int frame = 0; frame < 60 * 240; ++frame) {
        harness.Advance();
        if (analytics.Events().size() >= 2) {
            race.isDecided = true;
            break;
        }
        bot.AfterFrame(false);
        const game::Player* player = game::GameManager::Instance()->player.Get();
        const game::LevelObject* current = game::LevelManager::Instance()->currentLevel.Get();
        if (player == nullptr || current == nullptr || !current->looker)
            continue;
        const game::Looker& watcher = *current->looker;
        const double now = engine::Time::GameTime();
        const bool isDetecting = watcher.IsDetecting();
        if (isDetecting && !wasDetecting)
            race.looks.push_back({now});
        wasDetecting = isDetecting;
        if (!race.looks.empty()) {
            LookRecord& look = race.looks.back();
            if (look.ranThroughAt >= 0.0 && look.stoneAt < 0.0 && player->HasTurnedToStone())
                look.stoneAt = now;
            if (look.ranThroughAt >= 0.0 && look.stoneAt < 0.0 && player->didFinish)
                look.didFinishInGrace = true;
        }
        // The fan is judged once per physics step, as the watcher casts it.
        const int64_t step = engine::Time::PhysicsStepCount();
        if (step == lastStep)
            continue;
        lastStep = step;
        const bool isExposed = isDetecting && player->IsMobile() && !player->HasTurnedToStone() &&
                               !player->didFinish && FanStrikes(*world, watcher, *player);
        if (isExposed && wasExposed && race.looks.back().ranThroughAt < 0.0)
            race.looks.back().ranThroughAt = now;
        wasExposed = isExposed;
    }
    return race;
}

class RecklessOnEveryLevel : public testing::TestWithParam<int32_t> {};

TEST_P(RecklessOnEveryLevel, TheRecklessBotIsTurnedToStoneDuringEveryLookItRunsThrough) {
    // The grace time the watcher hands out, and a few frames for the verdict to show.
    constexpr double kGraceSeconds = 0.3;
    constexpr double kSlackSeconds = 0.1;
    int32_t ranThrough = 0;
    for (uint64_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RaceRecord race = PlayRecklessly(GetParam(), seed);
        ASSERT_TRUE(race.isDecided);
        ASSERT_FALSE(race.looks.empty());
        for (const LookRecord& look : race.looks) {
            if (look.ranThroughAt < 0.0 || look.didFinishInGrace)
                continue;
            ++ranThrough;
            EXPECT_GE(look.stoneAt, look.ranThroughAt)
                << "the look that opened at " << look.opened << " s saw the racer run at "
                << look.ranThroughAt << " s, and it never turned to stone";
            if (look.stoneAt >= 0.0) {
                EXPECT_LE(look.stoneAt - look.ranThroughAt, kGraceSeconds + kSlackSeconds)
                    << "the look that opened at " << look.opened << " s";
            }
        }
    }
    // Every level's watcher catches the racer in plain sight at least once a race; else this proves nothing.
    EXPECT_GE(ranThrough, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecklessOnEveryLevel, testing::Values(1, 2, 3, 4, 5));

}  // namespace
