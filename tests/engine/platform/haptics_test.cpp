// Haptic pulses: the headless implementation records what was played, and game code reaches it
// through the runtime's PlatformServices.

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/harness.h"
#include "engine/platform/platform_services.h"

namespace engine {
namespace {

// Sends haptic pulses to a recorder and compares the recorded list with the calls made. The first
// test calls the recorder directly, the second goes through a component that looks the service up
// in the runtime, and the third replaces the implementation on a services object without a
// runtime.
TEST(HeadlessHaptics, RecordsEveryPulseInOrder) {
    HeadlessHaptics haptics;
    haptics.MediumImpact();
    haptics.HeavyImpact();
    haptics.LightImpact();
    haptics.LightImpact();
    const std::vector<HapticImpact> expected = {HapticImpact::Medium, HapticImpact::Heavy,
                                                HapticImpact::Light, HapticImpact::Light};
    EXPECT_EQ(haptics.Pulses(), expected);
    EXPECT_EQ(haptics.Count(HapticImpact::Light), 2u);
    EXPECT_EQ(haptics.Count(HapticImpact::Heavy), 1u);
    haptics.Clear();
    EXPECT_TRUE(haptics.Pulses().empty());
}

// Game code sees the services only through the runtime.
class Puncher : public Component {
    ENGINE_COMPONENT("Puncher")
public:
    void Punch() {
        // The lookup can come back null when the system was not added, and then the punch passes
        // without a pulse.
        if (auto* services = GetRuntime().GetSystem<PlatformServices>())
            services->GetHaptics().MediumImpact();
    }
};

TEST(PlatformServices, HeadlessHapticsByDefaultReachedThroughTheRuntime) {
    Harness harness;
    harness.GetRuntime().AddSystem<PlatformServices>();
    auto* puncher = harness.GetScene().CreateObject("Racer").AddComponent<Puncher>();
    puncher->Punch();
    // The cast gives null for any other implementation, which is how the default type is checked
    // before its pulses are read.
    auto* recorded =
        dynamic_cast<HeadlessHaptics*>(&harness.GetRuntime().GetSystem<PlatformServices>()->GetHaptics());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Pulses(), std::vector<HapticImpact>{HapticImpact::Medium});
}

TEST(PlatformServices, UseHapticsSwapsTheImplementation) {
    PlatformServices services;
    HeadlessHaptics& fresh = services.UseHaptics<HeadlessHaptics>();
    services.GetHaptics().HeavyImpact();
    // Comparing addresses shows that the returned reference is the installed object itself, not a
    // copy.
    EXPECT_EQ(&services.GetHaptics(), &fresh);
    EXPECT_EQ(fresh.Pulses(), std::vector<HapticImpact>{HapticImpact::Heavy});
}

}  // namespace
}  // namespace engine
