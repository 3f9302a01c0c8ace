#pragma once
// The text style of every row of the debug overlay, edited in its settings asset.

#include <cstdint>

#include "engine/ui/immediate_gui.h"

namespace CoreExtensions {

struct GUIStyleSettings {
    // Line height of both labels of a row (pixels).
    int32_t fontSize = 24;
    // Rectangle offsets (left, right, top, bottom), pixels.
    engine::GuiOffsets border;
    engine::GuiOffsets padding;
    engine::GuiOffsets margin;
    engine::GuiOffsets overflow;
};

}  // namespace CoreExtensions
