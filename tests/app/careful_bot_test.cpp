// The careful bot on the shipped first level reads the watcher's wind-up as a player does: its reaction time
// counts from the moment the warning sign shows and the body starts to turn, so in every look whose wind-up
// is longer than that reaction its finger is off the joystick before the turn to the front begins.

#include <gtest/gtest.h>

#include "app/bot_hand.h"
#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "app/screen_view.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "engine/ui/joystick.h"
#include "game/watcher/looker.h"

namespace {

constexpr double kReaction = 0.25;

struct CarefulRace {
    bool isDecided = false;
    // Looks whose wind-up outlasted the reaction, and those of them the bot had stopped for in time.
    int32_t longWindUps = 0;
    int32_t stoppedBeforeTheTurn = 0;
};

CarefulRace PlayCarefully(uint64_t seed) {
    engine::Harness harness(seed);
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    CarefulRace race;
    if (!harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value())) {
        ADD_FAILURE() << "the main scene did not load";
        return race;
    }
    auto& analytics = dynamic_cast<engine::RecordingAnalyticsSdk&>(
        harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics());
    app::RaceBot bot(harness.GetRuntime(), app::BotKind::Careful, kReaction);
    double windUpAt = -1.0;
    bool wasPushedAtTheTurn = false;
    game::Looker* heard = nullptr;
    for (int frame = 0; frame < 60 * 180; ++frame) {
        harness.Advance();
        if (analytics.Events().size() >= 2) {
            race.isDecided = true;
            break;
        }
        game::Looker* looker = harness.GetScene().FindFirst<game::Looker>();
        if (looker != nullptr && looker != heard) {
            heard = looker;
            looker->OnWindUpStartedEvent.Add([&windUpAt](game::Looker&) { windUpAt = engine::Time::GameTime(); });
            looker->OnTurnStartedEvent.Add([&](game::Looker&) {
                const engine::Joystick* joystick = harness.GetScene().FindFirst<engine::Joystick>();
                wasPushedAtTheTurn = joystick != nullptr && joystick->Direction() != glm::vec2(0.0f);
                const double windUp = engine::Time::GameTime() - windUpAt;
                // Two frames of slack: the bot acts in the frame after it sees, and the finger lifts a frame on.
                if (windUpAt >= 0.0 && windUp > kReaction + 2.0 / 60.0) {
                    ++race.longWindUps;
                    race.stoppedBeforeTheTurn += wasPushedAtTheTurn ? 0 : 1;
                }
            });
        }
        bot.AfterFrame(false);
    }
    return race;
}

TEST(CarefulBot, ItsReactionCountsFromTheWindUpSoItStopsBeforeALongWindUpEnds) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const CarefulRace race = PlayCarefully(seed);
        EXPECT_TRUE(race.isDecided);
        EXPECT_GT(race.longWindUps, 0) << "the level's wind-ups reach past a quarter second";
        EXPECT_EQ(race.stoppedBeforeTheTurn, race.longWindUps);
    }
}

}  // namespace
