/*
 * Runs a GUI that is declared anew in each pass. BeginPass opens one root group at the top-left
 * corner, labels and horizontal groups take their places from the innermost group, and EndPass
 * closes whatever is still open. Buttons stand outside this layout; their rectangles are recorded
 * so that CoversPoint can answer from the last finished pass. GuiHost owns the GUI and drives it
 * from OnGuiBegin and OnDraw.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

ImmediateGui* ImmediateGui::Current() {
    if (!Runtime::HasCurrent())
        return nullptr;
    const GuiHost* host = Runtime::Current().GetSystem<GuiHost>();
    return host != nullptr ? host->Gui() : nullptr;
}

GuiStyle ImmediateGui::LabelStyle() {
    GuiStyle style;
    style.margin = {4, 4, 2, 2};
    style.padding = {2, 2, 1, 2};
    return style;
}

// A press is not used up by a button: where two overlap, both return true for it.
bool ImmediateGui::Button(const GuiRect& rect, GuiTexture texture) {
    if (!isInPass)
        return false;
    PaintTexture(rect, texture);
    passButtons.push_back(rect);
    return std::any_of(passPresses.begin(), passPresses.end(),
                       [&rect](glm::vec2 press) { return rect.Contains(press); });
}

void ImmediateGui::BeginHorizontal() {
    if (!isInPass)
        return;
    const Group& parent = groups.back();
    Group group;
    group.isHorizontal = true;
    // The group starts at the parent's next free place, but the parent only grows once CloseGroup
    // knows the final size.
    group.origin = parent.isHorizontal ? parent.origin + glm::vec2(parent.size.x, 0.0f)
                                       : parent.origin + glm::vec2(0.0f, parent.size.y);
    groups.push_back(group);
}

void ImmediateGui::EndHorizontal() {
    // The screen's own group is never closed by a stray End.
    if (isInPass && groups.size() > 1)
        CloseGroup();
}

void ImmediateGui::Label(std::string_view text, const GuiStyle& style,
                         std::span<const GuiLayoutOption> options) {
    if (!isInPass)
        return;
    const float fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    const glm::vec2 padding(static_cast<float>(style.padding.left + style.padding.right),
                            static_cast<float>(style.padding.top + style.padding.bottom));
    glm::vec2 size = MeasureText(text, fontSize) + padding;
    // A fixed size replaces the padding along with the text's own size.
    for (const GuiLayoutOption& option : options) {
        if (option.kind == GuiLayoutOption::Kind::FixedWidth)
            size.x = option.value;
        else
            size.y = option.value;
    }
    // A negative fixed size counts as zero, so that it cannot pull the layout backwards.
    const GuiRect rect = Place(glm::max(size, glm::vec2(0.0f)), style.margin);
    PaintLabel(rect, text, style);
}

void ImmediateGui::BeginPass(glm::vec2 screenPixels, std::vector<glm::vec2> presses) {
    screenSize = screenPixels;
    passPresses = std::move(presses);
    groups.assign(1, Group{});
    isInPass = true;
}

void ImmediateGui::EndPass() {
    // Stops at the root group, which has no parent for CloseGroup to grow.
    while (groups.size() > 1)
        CloseGroup();
    groups.clear();
    passPresses.clear();
    // Until this swap CoversPoint sees the previous pass's buttons, never a half-filled list.
    lastPassButtons.swap(passButtons);
    passButtons.clear();
    isInPass = false;
}

bool ImmediateGui::CoversPoint(glm::vec2 pixelsFromTopLeft) const {
    return std::any_of(lastPassButtons.begin(), lastPassButtons.end(),
                       [&](const GuiRect& rect) { return rect.Contains(pixelsFromTopLeft); });
}

// Flips y: on a screen 1920 high, 1900 from the bottom is 20 from the top.
bool ImmediateGui::CoversScreenPoint(glm::vec2 pixelsFromBottomLeft) const {
    return CoversPoint({pixelsFromBottomLeft.x, screenSize.y - pixelsFromBottomLeft.y});
}

// In a vertical group, a 100x20 label with LabelStyle's margins takes up 108x24. The first one
// sits at (4, 2) and the next at (4, 26).
GuiRect ImmediateGui::Place(glm::vec2 size, const GuiOffsets& margin) {
    Group& group = groups.back();
    const glm::vec2 outer(size.x + static_cast<float>(margin.left + margin.right),
                          size.y + static_cast<float>(margin.top + margin.bottom));
    // Read before the group grows, or the item would land after its own space.
    const glm::vec2 corner =
        group.origin + (group.isHorizontal ? glm::vec2(group.size.x, 0.0f) : glm::vec2(0.0f, group.size.y));
    if (group.isHorizontal) {
        group.size.x += outer.x;
        group.size.y = std::max(group.size.y, outer.y);
    } else {
        group.size.x = std::max(group.size.x, outer.x);
        group.size.y += outer.y;
    }
    return {corner.x + static_cast<float>(margin.left), corner.y + static_cast<float>(margin.top), size.x,
            size.y};
}

void ImmediateGui::CloseGroup() {
    // Copied, since pop_back destroys the original.
    const Group closed = groups.back();
    groups.pop_back();
    Group& parent = groups.back();
    if (parent.isHorizontal) {
        parent.size.x += closed.size.x;
        parent.size.y = std::max(parent.size.y, closed.size.y);
    } else {
        parent.size.x = std::max(parent.size.x, closed.size.x);
        parent.size.y += closed.size.y;
    }
}

GuiHost& GuiHost::Install(Runtime& runtime) {
    if (GuiHost* installed = runtime.GetSystem<GuiHost>())
        return *installed;
    return runtime.AddSystem<GuiHost>();
}

// A host that was given no GUI through Use skips the pass.
void GuiHost::OnGuiBegin() {
    if (gui)
        gui->OnHostBegin();
}

void GuiHost::OnDraw() {
    if (gui)
        gui->OnHostEnd();
}

}  // namespace engine
