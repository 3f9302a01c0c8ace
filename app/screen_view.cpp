#include "app/screen_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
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

// The bot looks every frame: the scene's lists are walked in place, not copied, and the first match wins.

std::optional<engine::UiRect> ScreenView::FindLabel(std::string_view wording) const {
    std::optional<engine::UiRect> found;
    runtime.GetScene().ForEachFound<engine::Text>([&](const engine::Text& label) {
        if (!found && label.text == wording && IsShown(label))
            found = label.ScreenRect();
    });
    return found;
}

std::optional<engine::UiRect> ScreenView::FindJoystick() const {
    std::optional<engine::UiRect> found;
    runtime.GetScene().ForEachFound<engine::Joystick>([&](const engine::Joystick& joystick) {
        if (found)
            return;
        // The circle a finger sees: a floating joystick's background, which idles where a thumb goes first.
        const engine::RectTransform* base = joystick.background.Get();
        if (base == nullptr)
            base = joystick.GetGameObject().GetComponent<engine::RectTransform>();
        const auto* circle =
            base != nullptr ? base->GetGameObject().GetComponent<engine::Graphic>() : nullptr;
        if (joystick.IsActiveAndEnabled() && circle != nullptr && IsShown(*circle))
            found = circle->ScreenRect();
    });
    return found;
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
    std::optional<WatcherView> found;
    runtime.GetScene().ForEachFound<game::Looker>([&](const game::Looker& looker) {
        if (found || !looker.GetGameObject().ActiveInHierarchy())
            return;
        // The body's turn relative to the level: identity shows the racers its back.
        const glm::quat body = looker.GetTransform().LocalRotation();
        const float cosHalf = std::clamp(std::abs(body.w), 0.0f, 1.0f);
        WatcherView view;
        view.turnedDegrees = glm::degrees(2.0f * std::acos(cosHalf));
        view.isWarningShown = looker.warningText && looker.warningText->ActiveInHierarchy();
        found = view;
    });
    return found;
}

}  // namespace app
