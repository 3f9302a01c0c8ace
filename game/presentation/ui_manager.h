#pragma once
// The screen overlay: panels shown and hidden by type, the full-screen fade, and the level, win, lose,
// tutorial and ranking texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core_extensions/singleton/mono_singleton.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_ease.h"
#include "game/presentation/panel.h"
#include "game/presentation/panel_type.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIManager : public CoreExtensions::MonoSingleton<UIManager> {
    ENGINE_COMPONENT("UIManager")
public:
    // Settings key of the one-time tutorial hint: a text, absent reads as "false".
    static constexpr std::string_view PrefsTutorialKey = "TutorialPlayed";
    static constexpr std::string_view kRankingAtStartRoutine = "RankingAtStartRoutine";

private:
    // Full-screen image whose alpha Fade animates.
    engine::Handle<engine::Image> fadeImage;
    std::vector<Panel> panels;

public:
    engine::Handle<engine::Text> loseRankText;

private:
    engine::Handle<engine::Text> tutorialText;
    engine::Handle<engine::Text> levelText;
    // Optional: the level's number again on the start screen, kept in step with levelText.
    engine::Handle<engine::Text> startLevelText;
    engine::Handle<engine::Text> winRankText;
    engine::Handle<engine::Text> winMessageText;
    // Optional: the short line under the place after a loss.
    engine::Handle<engine::Text> loseMessageText;

public:
    // The ranking board.
    engine::Handle<engine::Text> namesList;

    UIManager();

    void Reflect(engine::FieldVisitor& visitor) override;
    // Builds the ranking text once, one frame after the start.
    void OnStart() override;

    // Shows the panels of `panelType` (every panel for All); hides the rest when `hideOthers`.
    void ShowPanel(PanelType panelType, bool hideOthers = true);
    // Hides the panels of `panelType` (every panel for All); the rest stay as they are.
    void HidePanel(PanelType panelType);
    // Activates the fade image and tweens its alpha to 1 (In) or 0 (Out) over `duration` seconds; the
    // tween's WaitForCompletion lets a routine wait for the end. The image stays active afterwards.
    engine::Tween Fade(FadeType fadeType, float duration = 0.5f,
                       engine::TweenEase ease = engine::TweenEase::InOutSine);
    // Deactivates the fade image's object.
    void HideFadePanel();

    // "Level {n}" with the saved level count + 1.
    void UpdateLevelText();
    // `order` is the player's 0-based place in the last ranking.
    void UpdateWinUI(int32_t order);
    void UpdateLoseUI(int32_t order);
    // The line under a losing place (0-based): "So close!" only just past the podium (4th), "Nice try!"
    // for 5th and 6th, "Keep running!" further back.
    static std::string LoseMessage(int32_t order);
    // At each look of the watcher: the hint shows at the first look ever played, hides at every later one;
    // hidden, its box goes with it.
    void CheckStopText();
    // At a race start: the hint and its box show only until the tutorial has been played.
    void ShowTutorialIfUnplayed();
    // The player's racer turned to stone (or was freed): the hint steps aside while it is stone and
    // comes back if it was still up.
    void SetTutorialAsideForStone(bool isStone);
    // Rebuilds the ranking board from the race manager's levelCharacters.
    void UpdateRankingList();

private:
    void ShowTutorial();
    void HideTutorial();

    // Whether the hint is up for this race (it may be set aside while the player is stone).
    bool isTutorialUp = false;
    // The player is stone: the hint stays aside even when a look would bring it up.
    bool isTutorialAside = false;

    // Place text of a 1-based place: "1st", "2nd", "3rd", else "{n}th".
    static std::string GetOrderText(int32_t order);
    engine::Routine RankingAtStartRoutine();
};

}  // namespace game
