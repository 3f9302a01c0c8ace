#pragma once
// The on-screen debug overlay: named rows of live values, listed as caption and value side by side from
// the top-left corner, shown and hidden by a small black square in the top-right corner. Code registers a
// row with a provider that is asked for the value on every GUI pass while the list is open; the overlay
// only shows values, it never writes one back. Drawn only by runtimes that draw (the windowed game).
//
//   int32_t speedRow = 0;
//   GUIDebugger::Instance()->AddFloat("Speed", [&] { return body->Velocity().z; }, speedRow);
//   ...
//   GUIDebugger::Instance()->Remove(speedRow);
//
// Indexes are handed out in order from 0 and never reused, not even after Clear.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core_extensions/debug/generic_gui.h"
#include "core_extensions/debug/gui_debug_settings.h"
#include "core_extensions/debug/gui_rows.h"
#include "core_extensions/singleton/mono_singleton.h"

namespace CoreExtensions {

class GUIDebugger : public MonoSingleton<GUIDebugger> {
    ENGINE_COMPONENT("GUIDebugger")
public:
    // Side of the open/close square (pixels).
    static constexpr float Size = 63.0f;

    // Each writes the new row's index to `index`, then stores the row under it.
    void AddString(std::string label, StringGUI::GetUpdatedValue getValueAction, int32_t& index);
    void AddBool(std::string label, BoolGUI::GetUpdatedValue getValueAction, int32_t& index);
    void AddInt(std::string label, IntGUI::GetUpdatedValue getValueAction, int32_t& index);
    void AddFloat(std::string label, FloatGUI::GetUpdatedValue getValueAction, int32_t& index);
    void AddVector2(std::string label, Vector2GUI::GetUpdatedValue getValueAction, int32_t& index);
    void AddVector3(std::string label, Vector3GUI::GetUpdatedValue getValueAction, int32_t& index);
    // A plain row for any type whose value streams to text.
    template <RowValue T>
    void AddCustom(std::string label, typename GenericGUI<T>::GetUpdatedValue getValueAction,
                   int32_t& index) {
        Store(std::make_shared<GenericGUI<T>>(std::move(label), std::move(getValueAction), LayoutOptions(),
                                              StyleSettings()),
              index);
    }
    // Removes the row with that index; an index that is not there is ignored.
    void Remove(int32_t index);
    // Removes every row and closes the list; indexes go on from where they were.
    void Clear();

    bool IsOpened() const { return isOpened; }
    int32_t LastIndex() const { return lastIndex; }
    size_t RowCount() const { return debugValues.size(); }
    bool HasRow(int32_t index) const { return debugValues.contains(index); }
    const GUIDebugSettings& Settings();

    // Reads the settings asset and builds the layout options.
    void OnCreate() override;
    // The square, then (while open) every row in index order.
    void OnGuiPass() override;

private:
    // Loads the settings the first time anything needs them.
    void Prepare();
    std::shared_ptr<const GuiLayoutOptions> LayoutOptions();
    std::shared_ptr<const GUIStyleSettings> StyleSettings();
    void Store(std::shared_ptr<IGUI> row, int32_t& index);

    std::shared_ptr<GUIDebugSettings> guiDebugSettings;
    std::shared_ptr<GuiLayoutOptions> guiLayoutOptions;
    bool isOpened = false;
    int32_t lastIndex = 0;
    // Shared, so a row that a provider removes mid-pass lives until its own drawing is done.
    std::map<int32_t, std::shared_ptr<IGUI>> debugValues;
};

}  // namespace CoreExtensions
