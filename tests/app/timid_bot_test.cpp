// The timid bot on the shipped first level, watched through what the screen shows, as the bot sees it: the
// frame after the watcher's warning sign shows, its finger is off the joystick, and it stays off until the
// watcher shows its back again with the sign down; otherwise it runs. The shipped watcher lowers its sign
// just as its back is turned again, so one race lowers the sign early, half way into each look, to show
// that the bot waits for the back and not for the sign.

#include <gtest/gtest.h>

#include "app/bot_hand.h"
#include "app/engine_setup.h"
#include "app/race_bot.h"
#include "app/screen_view.h"
#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "engine/ui/joystick.h"
#include "game/watcher/looker.h"

namespace {

struct TimidRace {
    bool isDecided = false;
    // Looks the bot waited out: from the warning to the watcher's back.
    int32_t waits = 0;
    // Frames it pushed the joystick after it had waited once.
    int32_t framesRunAfterAWait = 0;
};

TimidRace PlayTimidly(uint64_t seed, bool lowersTheSignEarly) {
    engine::Harness harness(seed);
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    TimidRace race;
    if (!harness.LoadScene(harness.GetRuntime().AssetPath("scenes/main.json").value())) {
        ADD_FAILURE() << "the main scene did not load";
        return race;
    }
    auto& analytics = dynamic_cast<engine::RecordingAnalyticsSdk&>(
        harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics());
    const app::ScreenView screen(harness.GetRuntime());
    const std::optional<app::BotKind> timid = app::BotFromName("timid");
    if (!timid) {
        ADD_FAILURE() << "no timid bot in the table";
        return race;
    }
    app::RaceBot bot(harness.GetRuntime(), *timid);
    bool mustBeStill = false;
    for (int frame = 0; frame < 60 * 180; ++frame) {
        harness.Advance();
        if (analytics.Events().size() >= 2) {
            race.isDecided = true;
            break;
        }
        if (lowersTheSignEarly) {
            const std::optional<app::ScreenView::WatcherView> seen = screen.FindWatcher();
            game::Looker* looker = harness.GetScene().FindFirst<game::Looker>();
            if (seen && seen->isWarningShown && seen->turnedDegrees > 90.0f && looker && looker->warningText)
                CoreExtensions::TransformExtensions::Hide(*looker->warningText);
        }
        // This frame shows what the finger did after the last one.
        const engine::Joystick* joystick = harness.GetScene().FindFirst<engine::Joystick>();
        const bool isPushed = joystick != nullptr && joystick->Direction() != glm::vec2(0.0f);
        if (mustBeStill && !screen.FindLabel(app::kBreakFree)) {
            EXPECT_FALSE(isPushed) << "the timid bot runs at " << engine::Time::GameTime()
                                   << " s, before the watcher's back is turned (seed " << seed << ")";
        }
        if (race.waits > 0 && !mustBeStill && isPushed)
            ++race.framesRunAfterAWait;
        const std::optional<app::ScreenView::WatcherView> watcher = screen.FindWatcher();
        if (watcher && watcher->isWarningShown) {
            race.waits += mustBeStill ? 0 : 1;
            mustBeStill = true;
        } else if (watcher && watcher->turnedDegrees < app::kBackTurnedDegrees) {
            mustBeStill = false;
        }
        bot.AfterFrame(false);
    }
    return race;
}

TEST(TimidBot, StopsAtTheWarningAndRunsAgainOnlyOnceTheWatchersBackIsTurned) {
    const std::pair<uint64_t, bool> cases[] = {{1, false}, {2, false}, {3, true}, {4, true}};
    for (const auto& [seed, lowersTheSignEarly] : cases) {
        SCOPED_TRACE(std::to_string(seed) + (lowersTheSignEarly ? ", the sign lowered early" : ""));
        const TimidRace race = PlayTimidly(seed, lowersTheSignEarly);
        EXPECT_TRUE(race.isDecided);
        EXPECT_GT(race.waits, 0) << "the watcher looked at least once";
        EXPECT_GT(race.framesRunAfterAWait, 0) << "after a look the bot runs on";
    }
}

}  // namespace
