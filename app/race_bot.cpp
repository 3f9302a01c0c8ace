#include "app/race_bot.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_event_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"

namespace app {

namespace {

// Where a UI element covers the screen (pixels): its graphic's rectangle.
std::optional<glm::vec2> Centre(const engine::GameObject& object) {
    if (const auto* graphic = object.GetComponent<engine::Graphic>())
        return graphic->ScreenRect().Center();
    return std::nullopt;
}

}  // namespace

std::optional<glm::vec2> RaceBot::ButtonCentre(std::string_view operation) const {
    for (engine::Button* button : runtime.GetScene().FindAll<engine::Button>()) {
        if (!button->IsActiveAndEnabled() || !button->isInteractable)
            continue;
        for (const auto& call : button->onClick.Calls()) {
            if (call.operation == operation)
                return Centre(button->GetGameObject());
        }
    }
    return std::nullopt;
}

void RaceBot::Tap(glm::vec2 position) {
    auto* ui = runtime.GetSystem<engine::UiEventSystem>();
    ui->PointerDown(position);
    ui->PointerUp(position);
}

void RaceBot::Press(glm::vec2 position) {
    runtime.GetSystem<engine::UiEventSystem>()->PointerDown(position);
    heldPosition = position;
    isHolding = true;
}

void RaceBot::Release() {
    runtime.GetSystem<engine::UiEventSystem>()->PointerUp(heldPosition);
    isHolding = false;
}

void RaceBot::AfterFrame(bool playsOn) {
    if (runtime.GetSystem<engine::UiEventSystem>() == nullptr)
        return;
    if (auto start = ButtonCentre("OnLevelStart")) {
        if (isHolding)
            Release();
        Tap(*start);
        return;
    }
    for (std::string_view operation : {"NextLevel", "ReplayLevel"}) {
        if (auto next = ButtonCentre(operation)) {
            if (isHolding)
                Release();
            else if (playsOn)
                Tap(*next);
            return;
        }
    }
    if (style == BotStyle::Still)
        return;

    game::Player* player = game::GameManager::Instance()->player.Get();
    if (player == nullptr)
        return;
    if (player->HasTurnedToStone()) {
        // Lift the finger first: a tap is a fresh press.
        if (isHolding)
            Release();
        else
            Tap(runtime.GetSystem<engine::UiEventSystem>()->ScreenSize() * 0.5f);
        return;
    }
    const game::LevelObject* level = game::LevelManager::Instance()->currentLevel.Get();
    const bool isWatched = level != nullptr && level->looker && level->looker->IsDetecting();
    if (isWatched) {
        if (isHolding)
            Release();
        return;
    }
    engine::Joystick* joystick = player->joystick.Get();
    if (isHolding || joystick == nullptr || !joystick->IsActiveAndEnabled())
        return;
    if (const auto* graphic = joystick->GetGameObject().GetComponent<engine::Graphic>()) {
        // Pressed above the centre: the press itself deflects the stick forward.
        const engine::UiRect rect = graphic->ScreenRect();
        Press(rect.Center() + glm::vec2(0.0f, rect.Height() * 0.3f));
    }
}

}  // namespace app
