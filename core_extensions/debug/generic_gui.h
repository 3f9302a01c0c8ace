#pragma once
// A row of the debug overlay over a value of type T: a caption and the value beside it, the value asked
// from its provider on every pass. The rows for the common types are in gui_rows.h; other types get a
// plain GenericGUI through GUIDebugger::AddCustom.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core_extensions/debug/gui_style_settings.h"
#include "core_extensions/debug/gui_value_text.h"
#include "core_extensions/debug/i_gui.h"
#include "engine/ui/immediate_gui.h"

namespace CoreExtensions {

// Fixed height, then fixed width: what every label of the overlay is given (shared with the overlay).
using GuiLayoutOptions = std::vector<engine::GuiLayoutOption>;

// Types a plain row can show: those ValueText writes (gui_value_text.h).
template <class T>
concept RowValue = requires(const T& value) {
    ValueText(value);
};

template <class T>
class GenericGUI : public IGUI {
public:
    // The value provider; the registering code owns whatever it captures.
    using GetUpdatedValue = std::function<T()>;

    GenericGUI(std::string label, GetUpdatedValue getValueEvent,
               std::shared_ptr<const GuiLayoutOptions> guiLayoutOptions,
               std::shared_ptr<const GUIStyleSettings> skinSettings)
        : label(std::move(label)),
          guiLayoutOptions(std::move(guiLayoutOptions)),
          skinSettings(std::move(skinSettings)),
          GETValueEvent(std::move(getValueEvent)) {}

    // A horizontal group of the caption and the value, in the style of the settings; the provider is
    // called here, once per pass.
    void DrawRow(engine::ImmediateGui& gui) final {
        gui.BeginHorizontal();
        engine::GuiStyle style = engine::ImmediateGui::LabelStyle();
        style.fontSize = skinSettings->fontSize;
        style.margin = skinSettings->margin;
        style.border = skinSettings->border;
        style.overflow = skinSettings->overflow;
        style.padding = skinSettings->padding;
        gui.Label(label, style, *guiLayoutOptions);
        gui.Label(GetValue(), style, *guiLayoutOptions);
        gui.EndHorizontal();
    }

    const std::string& Label() const { return label; }

protected:
    // The value's text. A row made without a provider shows no text.
    virtual std::string GetValue() {
        if constexpr (RowValue<T>) {
            if (GETValueEvent)
                return ValueText(GETValueEvent());
        }
        return {};
    }

    // The value itself, for rows that write it their own way.
    T Value() const { return GETValueEvent ? GETValueEvent() : T{}; }
    bool HasProvider() const { return static_cast<bool>(GETValueEvent); }

    std::string label;
    std::shared_ptr<const GuiLayoutOptions> guiLayoutOptions;
    std::shared_ptr<const GUIStyleSettings> skinSettings;
    GetUpdatedValue GETValueEvent;
};

}  // namespace CoreExtensions
