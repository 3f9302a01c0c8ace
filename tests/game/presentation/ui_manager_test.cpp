// The UI manager: panels by type, the fade, and the level, win, lose and tutorial texts.

#include "game/presentation/ui_manager.h"

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/testing/harness.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/flow/race_scene.h"

namespace {

using game::PanelType;
using race_test::json;
using race_test::TextObject;
using race_test::UiObject;

// Panels A to F typed TapToPlay, Gameplay, Gameplay, None, Tutorial, Win; no panel is typed Lose.
constexpr const char* kPanelNames = "ABCDEF";

// Builds a small scene around one UI manager, and serves each of the tests below as their world.
// The constructor registers the components and systems, which must happen before Load turns the
// scene text into objects. Load writes the saved level, then describes six lettered panels, the
// texts and the fade image, and connects them to the manager by their paths. The tests then call
// the manager and read the outcome from the canvas objects. The accessors dereference what they
// find, so they may be used only after Load has returned true.
class UiWorld {
public:
    UiWorld() {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    }
    bool Load(int savedLevel = 0) {
        // Stored before the scene is loaded, so that components reading the level at start-up
        // already see it.
        harness.GetRuntime().Settings().SetInt("Level", savedLevel);
        const PanelType types[] = {PanelType::TapToPlay, PanelType::Gameplay, PanelType::Gameplay,
                                   PanelType::None,      PanelType::Tutorial, PanelType::Win};
        json panels = json::array();
        json panelObjects = json::array();
        for (int i = 0; i < 6; ++i) {
            // The constructor taking a count and a character: one letter becomes a name such as
            // "A".
            const std::string name(1, kPanelNames[i]);
            // The path must match the object added on the next line, which ends up as a child of
            // Canvas. The type is stored as its number.
            panels.push_back({{"panelObject", "Canvas/" + name}, {"panelType", static_cast<int>(types[i])}});
            panelObjects.push_back(UiObject(name, json::array()));
        }
        panelObjects.push_back(TextObject("Level"));
        panelObjects.push_back(TextObject("WinRank"));
        panelObjects.push_back(TextObject("WinMessage"));
        panelObjects.push_back(TextObject("LoseRank"));
        panelObjects.push_back(TextObject("LoseLine"));
        panelObjects.push_back(TextObject("Tutorial", false));
        // The image starts at alpha 0.2, neither clear nor opaque, so the fade tests can tell
        // whether a fade begins at the current alpha.
        panelObjects.push_back(UiObject("Fade", {{{"type", "Image"}, {"color", {0, 0, 0, 0.2}}}}));
        const json scene = {{"objects",
                             {{{"name", "Managers"},
                               {"components",
                                {{{"type", "UIManager"},
                                  {"fadeImage", "Canvas/Fade"},
                                  {"panels", panels},
                                  {"loseRankText", "Canvas/LoseRank"},
                                  {"loseMessageText", "Canvas/LoseLine"},
                                  {"tutorialText", "Canvas/Tutorial"},
                                  {"levelText", "Canvas/Level"},
                                  {"winRankText", "Canvas/WinRank"},
                                  {"winMessageText", "Canvas/WinMessage"}}}}},
                              UiObject("Canvas", {{{"type", "Canvas"}}}, panelObjects)}}};
        return harness.LoadSceneText(scene.dump());
    }
    game::UIManager& Ui() { return *harness.Find<game::UIManager>("Managers"); }
    engine::GameObject& Object(const std::string& name) { return *harness.GetScene().Find("Canvas/" + name); }
    std::string Text(const std::string& name) { return Object(name).GetComponent<engine::Text>()->text; }
    engine::Image& Fade() { return *Object("Fade").GetComponent<engine::Image>(); }
    // Touches the six lettered panels only; the texts and the fade image keep their state.
    void SetAll(bool isShown) {
        for (const char* p = kPanelNames; *p != '\0'; ++p)
            Object(std::string(1, *p)).SetActive(isShown);
    }
    // The shown panels' letters, in order.
    std::string Shown() {
        std::string shown;
        for (const char* p = kPanelNames; *p != '\0'; ++p) {
            // ActiveSelf looks at the panel's own flag, which is what SetAll sets, regardless of
            // its parents.
            if (Object(std::string(1, *p)).ActiveSelf())
                shown += *p;
        }
        return shown;
    }

    engine::Harness harness;
};

// One call to the manager. The last field matters for show steps only, because HidePanel takes no
// such argument.
struct PanelStep {
    bool isShow;
    PanelType type;
    bool hideOthers = true;
};

// A start state, the calls to make in order, and the letters expected to be shown at the end. An
// empty string means that no panel is left.
struct PanelCase {
    const char* name;
    bool startShown;
    std::vector<PanelStep> steps;
    const char* shown;
};

TEST(UiManagerPanels, ShowAndHideMatchByTypeAllMatchesEveryPanel) {
    // In the two-step case all six start shown: showing Gameplay leaves B and C, then showing
    // Tutorial without hiding adds E, which gives "BCE".
    const std::vector<PanelCase> cases{
        {"show All shows every panel", false, {{true, PanelType::All}}, "ABCDEF"},
        {"show one type hides the others", true, {{true, PanelType::Gameplay}}, "BC"},
        {"Tutorial kept over Gameplay",
         true,
         {{true, PanelType::Gameplay}, {true, PanelType::Tutorial, false}},
         "BCE"},
        {"a type without panels shows nothing and still hides", true, {{true, PanelType::Lose}}, ""},
        {"a type without panels, others kept", true, {{true, PanelType::Lose, false}}, "ABCDEF"},
        {"None matches only panels typed None", false, {{true, PanelType::None}}, "D"},
        {"hide None hides only panels typed None", true, {{false, PanelType::None}}, "ABCEF"},
        {"hide one type leaves the others", true, {{false, PanelType::Gameplay}}, "ADEF"},
        {"hide All", true, {{false, PanelType::All}}, ""},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so no panel state carries over from the one before.
        UiWorld world;
        ASSERT_TRUE(world.Load());
        world.SetAll(c.startShown);
        for (const PanelStep& step : c.steps) {
            if (step.isShow)
                world.Ui().ShowPanel(step.type, step.hideOthers);
            else
                world.Ui().HidePanel(step.type);
        }
        EXPECT_EQ(world.Shown(), c.shown);
    }
}

TEST(UiManagerFade, FadesTheImageToOpaqueOrTransparentFromWhereItIsAndLeavesItActive) {
    UiWorld world;
    ASSERT_TRUE(world.Load());
    // Switched off first to prove that starting a fade activates the image by itself.
    world.Object("Fade").SetActive(false);
    engine::Tween fade = world.Ui().Fade(game::FadeType::In, 1.0f, engine::TweenEase::Linear);
    EXPECT_TRUE(world.Object("Fade").ActiveSelf());
    // 30 frames at 60 per second are 0.5 s, half of the fade: 0.2 + 0.8 * 0.5 = 0.6.
    world.harness.Advance(30);
    EXPECT_NEAR(world.Fade().color.w, 0.6f, 0.002f) << "from 0.2 half way to 1";
    // One frame more than the remaining 30, so that rounding in the summed frame times cannot
    // leave the tween just short of its end.
    world.harness.Advance(31);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_FLOAT_EQ(world.Fade().color.w, 1.0f);

    world.Ui().Fade(game::FadeType::Out);  // 0.5 s, in-out sine
    // 15 frames are 0.25 s, the middle of the fade. The in-out sine is symmetric and stands at one
    // half there, so the alpha is 0.5 just as with a linear curve.
    world.harness.Advance(15);
    EXPECT_NEAR(world.Fade().color.w, 0.5f, 0.002f);
    world.harness.Advance(20);
    EXPECT_FLOAT_EQ(world.Fade().color.w, 0.0f);
    EXPECT_TRUE(world.Object("Fade").ActiveSelf()) << "transparent, still active";
    world.Ui().HideFadePanel();
    EXPECT_FALSE(world.Object("Fade").ActiveSelf());
}

// The routine keeps references, so the manager, the image and the float must stay alive until it
// has resumed. The alpha is read directly after the wait, which records the image's state at that
// moment.
engine::Routine WaitForTheFade(game::UIManager& ui, const engine::Image& image, float& alphaWhenResumed) {
    co_await ui.Fade(game::FadeType::In).WaitForCompletion();
    alphaWhenResumed = image.color.w;
}

TEST(UiManagerFade, ARoutineWaitingOnTheFadeResumesWhenItHasCompleted) {
    UiWorld world;
    ASSERT_TRUE(world.Load());
    // No alpha can be -1, so this value means that the routine has not resumed yet.
    float alphaWhenResumed = -1.0f;
    world.Ui().StartRoutine(WaitForTheFade(world.Ui(), world.Fade(), alphaWhenResumed), "Waiter");
    // The default fade takes 0.5 s. This stops at 0.45 s, and the second advance reaches 0.55 s,
    // so the end lies between the two checks.
    world.harness.AdvanceSeconds(0.45f);
    EXPECT_EQ(alphaWhenResumed, -1.0f) << "still fading";
    EXPECT_TRUE(world.Ui().IsRoutineRunning("Waiter"));
    world.harness.AdvanceSeconds(0.1f);
    EXPECT_FLOAT_EQ(alphaWhenResumed, 1.0f) << "resumed with the image opaque";
    EXPECT_FALSE(world.Ui().IsRoutineRunning("Waiter"));
}

// The order counts from zero and the place shown from one: order 0 reads "1st".
struct WinCase {
    int32_t order;
    const char* place;
    const char* praise;
};

TEST(UiManagerTexts, WinTextsShowThePlaceAndPraiseTheFirstThree) {
    for (const WinCase& c :
         {WinCase{0, "1st", "AMAZING!"}, WinCase{1, "2nd", "GREAT!"}, WinCase{2, "3rd", "COOL!"},
          WinCase{3, "4th", "before"}, WinCase{10, "11th", "before"}}) {
        SCOPED_TRACE(c.order);
        UiWorld world;
        ASSERT_TRUE(world.Load());
        // A marker text. From the fourth place on, the manager leaves the message as it is, so
        // "before" must still be there.
        world.Object("WinMessage").GetComponent<engine::Text>()->text = "before";
        world.Ui().UpdateWinUI(c.order);
        EXPECT_EQ(world.Text("WinRank"), c.place);
        EXPECT_EQ(world.Text("WinMessage"), c.praise);
    }
}

TEST(UiManagerTexts, TheLoseLineFitsThePlace) {
    struct LineCase {
        int32_t order;
        const char* place;
        const char* line;
    };
    // Order 3, just off the podium, has its own line, orders 4 and 5 share the next, and 6 and 9
    // get the last. The values sit on both sides of each change.
    const LineCase cases[] = {{3, "4th", "So close!"},  {4, "5th", "Nice try!"},     {5, "6th", "Nice try!"},
                              {6, "7th", "Keep running!"}, {9, "10th", "Keep running!"}};
    UiWorld world;
    ASSERT_TRUE(world.Load());
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.place);
        // One world serves all cases, because each call overwrites both texts.
        world.Ui().UpdateLoseUI(c.order);
        EXPECT_EQ(world.Text("LoseRank"), c.place);
        EXPECT_EQ(world.Text("LoseLine"), c.line);
    }
}

TEST(UiManagerTexts, LoseAndLevelTexts) {
    UiWorld world;
    // The saved level counts from zero, so 41 is displayed as 42.
    ASSERT_TRUE(world.Load(41));
    world.Ui().UpdateLoseUI(4);
    EXPECT_EQ(world.Text("LoseRank"), "5th");
    world.Ui().UpdateLevelText();
    EXPECT_EQ(world.Text("Level"), "Level 42");
    // With the setting gone the level falls back to 0 and the text to "Level 1". The text is
    // updated on request, hence the second call.
    world.harness.GetRuntime().Settings().DeleteAll();
    world.Ui().UpdateLevelText();
    EXPECT_EQ(world.Text("Level"), "Level 1");
}

TEST(UiManagerTexts, TheTutorialHintShowsAtTheFirstLookEverAndHidesAtEveryLaterOne) {
    UiWorld world;
    ASSERT_TRUE(world.Load());
    engine::SettingsStore& settings = world.harness.GetRuntime().Settings();
    // The first check finds no entry, shows the hint and records that it was played in the same
    // call. That is why the second check already hides it.
    world.Ui().CheckStopText();
    EXPECT_TRUE(world.Object("Tutorial").ActiveSelf());
    EXPECT_EQ(settings.GetString("TutorialPlayed"), "true");
    world.Ui().CheckStopText();
    EXPECT_FALSE(world.Object("Tutorial").ActiveSelf());

    settings.SetString("TutorialPlayed", "false");
    world.Ui().CheckStopText();
    EXPECT_TRUE(world.Object("Tutorial").ActiveSelf()) << "only the text false counts as not played";
    settings.SetString("TutorialPlayed", "yes");
    world.Ui().CheckStopText();
    EXPECT_FALSE(world.Object("Tutorial").ActiveSelf());
    // A check that hides the hint leaves the stored text alone; it does not rewrite "yes" as
    // "true".
    EXPECT_EQ(settings.GetString("TutorialPlayed"), "yes");
}

}  // namespace
