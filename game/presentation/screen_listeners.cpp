/*
 * Connects the game's events to the screen and answers the questions the flow and the racers put
 * to the presentation. ListenToTheGame hands over connector functions, which attach handlers to a
 * racer, watcher, race or level manager they are given. The handlers capture nothing and fetch the
 * manager through Instance() each time they run, so no pointer to one is stored here. The UI,
 * camera and name managers must therefore exist by the time an event fires or an answer is asked
 * for.
 */
#include "game/presentation/screen_listeners.h"

#include <string>

#include "game/flow/flow_links.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/name_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/racers/base_character.h"
#include "game/racers/racer_links.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/looker.h"
#include "game/watcher/watcher_links.h"

namespace game {
namespace {

// The two handlers mirror each other: what turning to stone shows and sets aside, being freed
// hides and brings back. A change to one needs its counterpart in the other.
void ConnectRacer(BaseCharacter& racer) {
    // Only the player's racer breaks free by tapping, so only it has the panel.
    racer.OnTurnedToStoneEvent.Add([](BaseCharacter& stone) {
        if (stone.IsPlayer()) {
            UIManager::Instance()->ShowPanel(PanelType::BreakStone, false);
            UIManager::Instance()->SetTutorialAsideForStone(true);
        }
    });
    racer.OnFreedEvent.Add([](BaseCharacter& freed) {
        if (freed.IsPlayer()) {
            UIManager::Instance()->HidePanel(PanelType::BreakStone);
            UIManager::Instance()->SetTutorialAsideForStone(false);
        }
    });
}

// The cone's fades take the watcher's own turnDuration, read when the event fires, so they last as
// long as the turn even if that value changes between turns. A watcher without a cone still
// triggers the stop text check.
void ConnectWatcher(Looker& watcher) {
    watcher.OnTurnStartedEvent.Add([](Looker&) { UIManager::Instance()->CheckStopText(); });
    // The cone shows only while the watcher looks: in with the turn, out with the turn back.
    watcher.OnTurnStartedEvent.Add([](Looker& turning) {
        if (turning.fieldOfView)
            turning.fieldOfView->FadeTo(1.0f, turning.turnDuration);
    });
    watcher.OnTurnBackStartedEvent.Add([](Looker& turning) {
        if (turning.fieldOfView)
            turning.fieldOfView->FadeTo(0.0f, turning.turnDuration);
    });
}

// The race is decided and the end panel takes the screen: the watcher's sign, left up when the decision
// stopped it mid-look, would hang between the place and the praise.
void TakeDownTheWatchersSign() {
    // The level manager, the current level, its watcher and the sign may each be absent, so the
    // chain is tested link by link. Returning early skips only the sign; the callers still show
    // their end panel.
    const LevelManager* levels = LevelManager::Instance();
    const LevelObject* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    if (level == nullptr || !level->looker || !level->looker->warningText)
        return;
    level->looker->warningText->SetActive(false);
}

// On a win or a loss the sign comes down and the place is written before the panel is shown, so
// the panel does not appear with the text of an earlier race. The place comes with the event and
// is passed on unchanged.
void ConnectRace(GameManager& race) {
    race.OnLevelResetEvent.Add([](GameManager&) { UIManager::Instance()->UpdateLevelText(); });
    race.OnLevelStartedEvent.Add([](GameManager&) {
        UIManager* ui = UIManager::Instance();
        ui->ShowPanel(PanelType::Gameplay);
        ui->ShowTutorialIfUnplayed();
    });
    race.OnRankingChangedEvent.Add([](GameManager&) { UIManager::Instance()->UpdateRankingList(); });
    race.OnLevelWonEvent.Add([](GameManager&, int32_t place) {
        TakeDownTheWatchersSign();
        UIManager::Instance()->UpdateWinUI(place);
        UIManager::Instance()->ShowPanel(PanelType::Win);
    });
    race.OnLevelLostEvent.Add([](GameManager&, int32_t place) {
        TakeDownTheWatchersSign();
        UIManager::Instance()->UpdateLoseUI(place);
        UIManager::Instance()->ShowPanel(PanelType::Lose);
    });
}

// Clearing a level hides every panel, whatever its type, so none from the previous round stays up
// when the start panel is shown on the ready event.
void ConnectLevels(LevelManager& levels) {
    levels.OnLevelClearedEvent.Add([](LevelManager&) { UIManager::Instance()->HidePanel(PanelType::All); });
    levels.OnRevealedEvent.Add([](LevelManager&) { UIManager::Instance()->HideFadePanel(); });
    levels.OnReadyEvent.Add([](LevelManager&) { UIManager::Instance()->ShowPanel(PanelType::TapToPlay); });
}

// Translates the flow's plain flag into the UI's fade type, so the flow needs no presentation
// header. The tween is handed back, leaving the caller in control of the running fade.
engine::Tween FadeScreen(bool toOpaque, float duration, engine::TweenEase ease) {
    return UIManager::Instance()->Fade(toOpaque ? FadeType::In : FadeType::Out, duration, ease);
}

glm::quat CameraHeading() {
    return CameraManager::Instance()->GetCameraRotation();
}

std::string NameForGender(CoreExtensions::Gender gender) {
    return NameManager::Instance()->GetNameByGender(gender);
}

}  // namespace

// Connectors are added one for each kind of object, with two for the flow: the race and the
// levels. Each answers struct is filled completely before it is passed to Answer. GameCamera can
// be given directly because it is static, while the heading and the names need a manager instance
// and so go through the small functions above.
void ListenToTheGame() {
    RacerLinks::AddConnector(&ConnectRacer);
    WatcherLinks::AddConnector(&ConnectWatcher);
    FlowLinks::AddConnector(&ConnectRace);
    FlowLinks::AddConnector(&ConnectLevels);
    FlowAnswers flowAnswers;
    flowAnswers.fadeScreen = &FadeScreen;
    FlowLinks::Answer(flowAnswers);
    RacerAnswers answers;
    answers.cameraHeading = &CameraHeading;
    answers.gameCamera = &CameraManager::GameCamera;
    answers.nameForGender = &NameForGender;
    RacerLinks::Answer(answers);
}

}  // namespace game
