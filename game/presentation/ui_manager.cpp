/*
 * Drives the screen overlay: panels chosen by type, one fade image, and texts rewritten on
 * request. Apart from the ranking text, built a frame after start, nothing here updates by itself;
 * callers say when a place, level or list has changed. The tutorial hint joins a saved setting
 * with two flags: isTutorialUp holds whether the hint is wanted, isTutorialAside whether stone
 * keeps its panel away. Text and image handles are tested before use, so a scene may leave them
 * unset.
 */
#include "game/presentation/ui_manager.h"

#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/reflect.h"
#include "engine/core/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/presentation/ranking_board.h"

namespace game {

UIManager::UIManager() {
    RegisterRoutine(kRankingAtStartRoutine, &UIManager::RankingAtStartRoutine);
}

void UIManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("fadeImage", fadeImage);
    visitor.Field("panels", panels);
    visitor.Field("loseRankText", loseRankText);
    visitor.Field("tutorialText", tutorialText);
    visitor.Field("levelText", levelText);
    visitor.Field("startLevelText", startLevelText);
    visitor.Field("winRankText", winRankText);
    visitor.Field("winMessageText", winMessageText);
    visitor.Field("loseMessageText", loseMessageText);
    visitor.Field("namesList", namesList);
}

void UIManager::OnStart() {
    StartRoutine(kRankingAtStartRoutine);
}

engine::Routine UIManager::RankingAtStartRoutine() {
    co_await engine::Wait::NextFrame();
    UpdateRankingList();
}

void UIManager::ShowPanel(PanelType panelType, bool hideOthers) {
    for (const Panel& panel : panels) {
        // With All, this test holds for every entry, so hideOthers has no effect. Entries that
        // share a type are shown together.
        if (panelType == PanelType::All || panelType == panel.panelType)
            panel.Show();
        else if (hideOthers)
            panel.Hide();
    }
}

void UIManager::HidePanel(PanelType panelType) {
    for (const Panel& panel : panels) {
        if (panelType == PanelType::All || panelType == panel.panelType)
            panel.Hide();
    }
}

engine::Tween UIManager::Fade(FadeType fadeType, float duration, engine::TweenEase ease) {
    if (!fadeImage)
        return {};
    CoreExtensions::TransformExtensions::Show(*fadeImage);
    const float alpha = fadeType == FadeType::In ? 1.0f : 0.0f;
    // The lambdas run after Fade has returned, so each takes its own copy of the handle. Reading
    // the alpha through one lets a fade begin from the current value instead of jumping.
    engine::Handle<engine::Image> image = fadeImage;
    return engine::TweenValue(
               *fadeImage, [image] { return image->color.w; },
               [image](float value) { image->color.w = value; }, alpha, duration)
        .SetEase(ease);
}

void UIManager::HideFadePanel() {
    if (fadeImage)
        CoreExtensions::TransformExtensions::Hide(*fadeImage);
}

void UIManager::UpdateLevelText() {
    // Widened before the addition, so the largest 32-bit count cannot overflow. A saved count of 0
    // reads "Level 1".
    const std::string wording = "Level " + std::to_string(int64_t{LevelManager::SavedLevelCount()} + 1);
    if (levelText)
        levelText->text = wording;
    if (startLevelText)
        startLevelText->text = wording;
}

void UIManager::UpdateWinUI(int32_t order) {
    if (winRankText)
        winRankText->text = GetOrderText(order + 1);
    if (!winMessageText)
        return;
    switch (order) {
        case 0:
            winMessageText->text = "AMAZING!";
            break;
        case 1:
            winMessageText->text = "GREAT!";
            break;
        case 2:
            winMessageText->text = "COOL!";
            break;
        // From order 3 on, the message keeps whatever text it had; the place above has already
        // been updated.
        default:
            break;
    }
}

void UIManager::UpdateLoseUI(int32_t order) {
    if (loseRankText)
        loseRankText->text = GetOrderText(order + 1);
    if (loseMessageText)
        loseMessageText->text = LoseMessage(order);
}

std::string UIManager::LoseMessage(int32_t order) {
    if (order == 3)
        return "So close!";
    // Orders 0 to 2 end up here too, since only 3 was taken out before. Order 5 is the last "Nice
    // try!", and 6 gives "Keep running!".
    if (order <= 5)
        return "Nice try!";
    return "Keep running!";
}

void UIManager::CheckStopText() {
    engine::SettingsStore& settings = GetRuntime().Settings();
    // Anything but "false" counts as played. The first call finds no value, stores "true" and
    // shows the hint; the second finds "true" and hides it.
    if (settings.GetString(PrefsTutorialKey, "false") != "false") {
        HideTutorial();
        return;
    }
    settings.SetString(PrefsTutorialKey, "true");
    ShowTutorial();
}

void UIManager::ShowTutorialIfUnplayed() {
    // A new race: nobody is stone yet, whatever the last race ended in.
    isTutorialAside = false;
    // Reads the key without writing it, so the hint returns at each race start until CheckStopText
    // has run once.
    if (GetRuntime().Settings().GetString(PrefsTutorialKey, "false") != "false")
        HideTutorial();
    else
        ShowTutorial();
}

void UIManager::SetTutorialAsideForStone(bool isStone) {
    // isTutorialUp stays as it is, so that being freed can tell a hint still wanted from one
    // hidden in the meantime.
    isTutorialAside = isStone;
    if (isStone)
        HidePanel(PanelType::Tutorial);
    else if (isTutorialUp)
        ShowPanel(PanelType::Tutorial, false);
}

void UIManager::ShowTutorial() {
    isTutorialUp = true;
    // While the player is stone the request is only remembered in isTutorialUp;
    // SetTutorialAsideForStone(false) brings the panel up later.
    if (!isTutorialAside)
        ShowPanel(PanelType::Tutorial, false);
    if (tutorialText)
        CoreExtensions::TransformExtensions::Show(*tutorialText);
}

void UIManager::HideTutorial() {
    isTutorialUp = false;
    HidePanel(PanelType::Tutorial);
    if (tutorialText)
        CoreExtensions::TransformExtensions::Hide(*tutorialText);
}

void UIManager::UpdateRankingList() {
    if (!namesList)
        return;
    const auto ranking = GameManager::Instance()->levelCharacters;
    namesList->text = RankingBoard::RankingText(ranking);
}

std::string UIManager::GetOrderText(int32_t order) {
    return RankingBoard::OrderText(order);
}

}  // namespace game
