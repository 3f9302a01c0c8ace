#include "app/screen_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "game/watcher/looker.h"

namespace app {

namespace {

// Shown: switched on down its whole hierarchy and not fully transparent.
bool IsShown(const engine::Graphic& graphic) {
    return graphic.IsActiveAndEnabled() && graphic.color.w > 0.0f;
}

}  // namespace

std::optional<engine::UiRect> ScreenView::FindLabel(std::string_view wording) const {
    for (const engine::Text* label : runtime.GetScene().FindAll<engine::Text>()) {
        if (label->text == wording && IsShown(*label))
            return label->ScreenRect();
    }
    return std::nullopt;
}

std::optional<engine::UiRect> ScreenView::FindJoystick() const {
    for (const engine::Joystick* joystick : runtime.GetScene().FindAll<engine::Joystick>()) {
        const auto* circle = joystick->GetGameObject().GetComponent<engine::Graphic>();
        if (joystick->IsActiveAndEnabled() && circle != nullptr && IsShown(*circle))
            return circle->ScreenRect();
    }
    return std::nullopt;
}

glm::vec2 ScreenView::ScreenSize() const {
    const auto* ui = runtime.GetSystem<engine::UiEventSystem>();
    return ui != nullptr ? ui->ScreenSize() : glm::vec2(0.0f);
}

}  // namespace app

namespace app {

std::optional<ScreenView::WatcherView> ScreenView::FindWatcher() const {
    // The watcher component only says which figure and which sign belong to the level on the track;
    // what the bot reads is their drawn pose and visibility.
    for (const game::Looker* looker : runtime.GetScene().FindAll<game::Looker>()) {
        if (!looker->GetGameObject().ActiveInHierarchy())
            continue;
        // The body's turn relative to the level: identity shows the racers its back.
        const glm::quat body = looker->GetTransform().LocalRotation();
        const float cosHalf = std::clamp(std::abs(body.w), 0.0f, 1.0f);
        WatcherView view;
        view.turnedDegrees = glm::degrees(2.0f * std::acos(cosHalf));
        view.isWarningShown = looker->warningText && looker->warningText->ActiveInHierarchy();
        return view;
    }
    return std::nullopt;
}

}  // namespace app
