/*
 * Keeps the overlay's rows in a map ordered by index and draws them on each GUI pass while the
 * list is open. The Add methods build a row around the caller's provider, give it the shared
 * layout and style, and pass it to Store, which numbers it. Settings load on first need, through
 * Prepare, whether OnCreate or an earlier Add or Settings call gets there first. Providers run
 * inside the drawing loop and may call back into Remove, Clear or the Add methods.
 */
#include "core_extensions/debug/gui_debugger.h"

#include <vector>

#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/ui/immediate_gui.h"

namespace CoreExtensions {

void GUIDebugger::OnCreate() {
    Prepare();
}

// The settings pointer doubles as the "already loaded" mark, so the asset is read once and later
// calls return at once. Clear leaves it set.
void GUIDebugger::Prepare() {
    if (guiDebugSettings)
        return;
    guiDebugSettings =
        std::make_shared<GUIDebugSettings>(GUIDebugSettings::Load(GetRuntime().GetResources()));
    guiLayoutOptions = std::make_shared<GuiLayoutOptions>(
        GuiLayoutOptions{engine::GuiLayoutOption::Height(guiDebugSettings->guiItemHeight),
                         engine::GuiLayoutOption::Width(guiDebugSettings->guiItemWidth)});
}

const GUIDebugSettings& GUIDebugger::Settings() {
    Prepare();
    return *guiDebugSettings;
}

std::shared_ptr<const GuiLayoutOptions> GUIDebugger::LayoutOptions() {
    Prepare();
    return guiLayoutOptions;
}

// The returned pointer aims at guiStyle but shares ownership of the whole settings object, so a
// row that still holds it keeps the settings alive.
std::shared_ptr<const GUIStyleSettings> GUIDebugger::StyleSettings() {
    Prepare();
    // The rows see the asset's style itself, not a copy of it.
    return {guiDebugSettings, &guiDebugSettings->guiStyle};
}

// Numbers come from a counter, not from the map's size: with rows 0, 1 and 2, removing 1 and
// adding another gives 3.
void GUIDebugger::Store(std::shared_ptr<IGUI> row, int32_t& index) {
    index = lastIndex;
    ++lastIndex;
    debugValues[index] = std::move(row);
}

void GUIDebugger::AddString(std::string label, StringGUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<StringGUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                      StyleSettings()),
          index);
}

void GUIDebugger::AddBool(std::string label, BoolGUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<BoolGUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                    StyleSettings()),
          index);
}

void GUIDebugger::AddInt(std::string label, IntGUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<IntGUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                   StyleSettings()),
          index);
}

void GUIDebugger::AddFloat(std::string label, FloatGUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<FloatGUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                     StyleSettings()),
          index);
}

void GUIDebugger::AddVector2(std::string label, Vector2GUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<Vector2GUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                       StyleSettings()),
          index);
}

void GUIDebugger::AddVector3(std::string label, Vector3GUI::GetUpdatedValue getValueAction, int32_t& index) {
    Store(std::make_shared<Vector3GUI>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                       StyleSettings()),
          index);
}

void GUIDebugger::Remove(int32_t index) {
    debugValues.erase(index);
}

// Closing the list also ends the drawing of a pass under way, since OnGuiPass tests isOpened
// before each row. The counter stays, so an index kept from before cannot remove a newer row.
void GUIDebugger::Clear() {
    debugValues.clear();
    isOpened = false;
}

void GUIDebugger::OnGuiPass() {
    engine::ImmediateGui* gui = engine::ImmediateGui::Current();
    if (gui == nullptr)
        return;
    // On a screen 1920 pixels wide the square's left edge is at 1857.
    const engine::GuiRect square{gui->ScreenWidth() - Size, 0.0f, Size, Size};
    // The square is handled before the isOpened test, so it is there to press while the list is
    // closed, and a press takes effect in the same pass.
    if (gui->Button(square, engine::ImmediateGui::BlackTexture()))
        isOpened = !isOpened;
    if (!isOpened)
        return;
    // A provider may add, remove or clear rows: walk a copy, and skip what went meanwhile.
    const std::vector<std::pair<int32_t, std::shared_ptr<IGUI>>> rows(debugValues.begin(), debugValues.end());
    // Rows that a provider adds during the loop are not in the copy and first show on the next
    // pass.
    for (const auto& [index, row] : rows) {
        const auto found = debugValues.find(index);
        // Covers a Clear (list closed), a Remove (index gone) and an index that now holds a
        // different row.
        if (!isOpened || found == debugValues.end() || found->second != row)
            continue;
        row->DrawRow(*gui);
    }
}

}  // namespace CoreExtensions
