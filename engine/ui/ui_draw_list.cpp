/*
 * Collects what the scene's graphics want drawn into a list whose item slots are reused. Each
 * graphic appends its own items, given its screen rectangle and scale.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/detail/ui_layout.h"

namespace engine {

UiDrawItem& UiDrawList::Add(UiDrawKind kind) {
    if (count == items.size())
        items.emplace_back();
    UiDrawItem& item = items[count++];
    // A reused slot still holds its former contents, so each field set here must be reset.
    item.kind = kind;
    item.rect = {};
    item.color = glm::vec4{1.0f};
    item.sprite.clear();
    item.triangles.clear();
    item.runs.clear();
    item.fontSize = 0.0f;
    item.alignment = TextAlignment::UpperLeft;
    item.source = nullptr;
    return item;
}

void BuildUiDrawList(Runtime& runtime, UiDrawList& list) {
    list.Clear();
    list.screenSize = detail::UiScreenSize(runtime);
    detail::ForEachGraphic(runtime.GetScene(), list.screenSize,
                           [&](Graphic& graphic, const detail::UiSpace& space) {
                               // A mirrored element with scale -2 passes 2, so sizes stay
                               // positive.
                               graphic.AppendDrawItems(space.ScreenRect(), glm::abs(space.scale), list);
                           });
}

}  // namespace engine
