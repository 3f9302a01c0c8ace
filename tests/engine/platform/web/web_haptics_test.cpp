// Vibration through the page: each impact is one buzz of its own length, a heavier one longer.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/web/web_haptics.h"

namespace engine {
namespace {

std::vector<uint32_t> buzzes;

void Buzz(uint32_t milliseconds) {
    buzzes.push_back(milliseconds);
}

TEST(WebHaptics, EachImpactIsOneBuzzAndHeavierOnesAreLonger) {
    buzzes.clear();
    WebHaptics haptics(&Buzz);
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.HeavyImpact();
    ASSERT_EQ(buzzes.size(), 3u);
    EXPECT_GT(buzzes[0], 0u);
    EXPECT_LT(buzzes[0], buzzes[1]);
    EXPECT_LT(buzzes[1], buzzes[2]);
    // Ten taps a second on the stone are ten separate buzzes, not one long drone.
    EXPECT_LT(buzzes[0], 100u);
}

}  // namespace
}  // namespace engine
