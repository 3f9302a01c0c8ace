// The panels' motion: the start screen's breathing and the end screens' entrance.

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/panel_pop_in.h"
#include "game/presentation/pulse.h"

namespace {

// Checks two time-driven effects on a panel's scale and transparency. The first is a repeating
// scale wave, tested both as a pure function of time and on a live object. The second is a one-off
// entrance that starts when the panel becomes active, grows it past full size and back, and fades
// its child text and image in. The entrance tests share a fixture with a hidden panel; showing or
// hiding it is what starts or cuts short the effect, and the harness supplies the passing time.
TEST(Pulse, BreathesFromOneToThePeakAndBackOncePerPeriod) {
    game::Pulse pulse;
    pulse.peakScale = 1.1f;
    pulse.period = 1.0f;
    const std::vector<std::pair<double, float>> cases{
        {0.0, 1.0f}, {0.25, 1.05f}, {0.5, 1.1f}, {0.75, 1.05f}, {1.0, 1.0f}, {1.5, 1.1f}, {-1.0, 1.0f}};
    // The wave has its peak at half the period: with period 1 and peak 1.1 it gives 1.05 at a
    // quarter, 1.1 at a half and 1.0 again at 1. Whole periods repeat, before time zero too.
    for (const auto& [seconds, scale] : cases)
        EXPECT_NEAR(pulse.ScaleAt(seconds), scale, 1e-4f) << seconds;
    // A period of zero cannot be divided by, so the scale must fall back to exactly 1.
    pulse.period = 0.0f;
    EXPECT_EQ(pulse.ScaleAt(0.5), 1.0f) << "no period, no breath";
}

TEST(Pulse, ScalesItsObjectWhileShown) {
    engine::Harness harness;
    app::RegisterAllComponents(harness.Components());
    app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    auto& object = harness.GetScene().CreateObject("TapText");
    auto* pulse = object.AddComponent<game::Pulse>();
    // The period stays at its default. The checks expect the peak near 0.5 s and rest near 1 s, so
    // a changed default breaks them.
    pulse->peakScale = 1.2f;
    harness.AdvanceSeconds(0.5f);
    EXPECT_GT(object.GetTransform().LocalScale().x, 1.15f);
    harness.AdvanceSeconds(0.5f);
    EXPECT_LT(object.GetTransform().LocalScale().x, 1.05f);
}

// Builds a panel with a gold, fully opaque text and a green image of alpha 0.8. The two different
// alphas reveal an entrance that fades everything to 1 instead of to each part's own value.
class PopIn : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
        panel = &harness.GetScene().CreateObject("Win");
        auto& label = harness.GetScene().CreateObject("WinRankText", &panel->GetTransform());
        text = label.AddComponent<engine::Text>();
        text->color = glm::vec4(1.0f, 0.84f, 0.0f, 1.0f);
        auto& button = harness.GetScene().CreateObject("NextButton", &panel->GetTransform());
        image = button.AddComponent<engine::Image>();
        image->color = glm::vec4(0.26f, 0.63f, 0.28f, 0.8f);
        // The panel is hidden before the effect is added, so the entrance does not run during
        // setup and each test starts it by showing the panel.
        panel->SetActive(false);
        popIn = panel->AddComponent<game::PanelPopIn>();
        harness.Advance();
    }
    float Scale() const { return panel->GetTransform().LocalScale().x; }

    engine::Harness harness;
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    game::PanelPopIn* popIn = nullptr;
};

TEST_F(PopIn, ShownItGrowsAndFadesInOverItsDurationInsteadOfPopping) {
    panel->SetActive(true);
    // Read without advancing a frame: the small, clear state must be in place as soon as the panel
    // is shown, or it would flash at full size first.
    EXPECT_NEAR(Scale(), 0.6f, 1e-4f) << "it starts small";
    EXPECT_EQ(text->color.w, 0.0f) << "and clear";
    harness.AdvanceSeconds(0.1f);
    EXPECT_GT(Scale(), 0.6f);
    // The bound lies above 1 because the curve may overshoot full size on its way.
    EXPECT_LT(Scale(), 1.2f);
    EXPECT_GT(text->color.w, 0.0f);
    EXPECT_LT(text->color.w, 1.0f) << "part way in after a third of its time";
    harness.AdvanceSeconds(0.3f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_NEAR(text->color.w, 1.0f, 1e-4f);
    EXPECT_NEAR(image->color.w, 0.8f, 1e-4f) << "each part ends at its own alpha";
}

TEST_F(PopIn, TheBackCurveOvershootsBeforeSettling) {
    panel->SetActive(true);
    float largest = 0.0f;
    // 24 frames at 60 per second are 0.4 s, longer than the 0.3 s entrance, so the loop sees both
    // the overshoot and the settled end.
    for (int frame = 0; frame < 24; ++frame) {
        harness.Advance();
        largest = std::max(largest, Scale());
    }
    EXPECT_GT(largest, 1.01f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(PopIn, HiddenMidwayAndShownAgainItStartsOverFromItsOwnAlphas) {
    panel->SetActive(true);
    harness.AdvanceSeconds(0.1f);
    // Hiding must put the authored scale and alphas back. Otherwise the next showing would take
    // the half-faded values as its targets.
    panel->SetActive(false);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f) << "left settled, as authored";
    EXPECT_NEAR(image->color.w, 0.8f, 1e-4f);
    panel->SetActive(true);
    EXPECT_NEAR(Scale(), 0.6f, 1e-4f);
    harness.AdvanceSeconds(0.4f);
    EXPECT_NEAR(image->color.w, 0.8f, 1e-4f) << "not the faded alpha it had when hidden";
}

}  // namespace
