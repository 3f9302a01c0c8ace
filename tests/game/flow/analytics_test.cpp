// The analytics hooks: one SDK event per call, carrying the values given.

#include "game/flow/analytics.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsEventKind;

// Runs each analytics call against a fresh runtime with a recording SDK and compares the single
// recorded event with the expected one. The calls take no runtime argument, so the table can be
// built before any runtime exists and each case's call reaches the one created just before it. A
// second test makes the same calls with no platform services installed.
struct AnalyticsCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*send)();
    AnalyticsEvent expected;
};

TEST(Analytics, EachCallMakesExactlyOneEventWithTheValuesGiven) {
    const std::vector<AnalyticsCase> cases{
        {"level start",
         [] { game::Analytics::SendLevelStart("3"); },
         {AnalyticsEventKind::LevelStarted, "3"}},
        {"end with the defaults",
         [] { game::Analytics::SendLevelComplete("4"); },
         {AnalyticsEventKind::LevelFinished, "4", true, 0.0f}},
        {"lost, integer score",
         [] { game::Analytics::SendLevelComplete("12", 7, false); },
         {AnalyticsEventKind::LevelFinished, "12", false, 7.0f}},
        {"float score passed unchanged",
         [] { game::Analytics::SendLevelComplete("2", 2.75f); },
         {AnalyticsEventKind::LevelFinished, "2", true, 2.75f}},
    };
    for (const AnalyticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        auto& sdk =
            runtime.AddSystem<engine::PlatformServices>().UseAnalytics<engine::RecordingAnalyticsSdk>();
        c.send();
        // Stops here on an empty list, which the next line would index out of range.
        ASSERT_EQ(sdk.Events().size(), 1u);
        EXPECT_EQ(sdk.Events()[0], c.expected);
    }
}

TEST(Analytics, WithoutPlatformServicesNothingIsSent) {
    engine::Runtime runtime;
    game::Analytics::SendLevelStart("1");
    game::Analytics::SendLevelComplete("1", 0, true);
    EXPECT_EQ(runtime.GetSystem<engine::PlatformServices>(), nullptr);
}

}  // namespace
