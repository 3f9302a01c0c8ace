#pragma once
// Makes the UI layer's component types known to scene files.

namespace engine {

class ComponentRegistry;

// RectTransform, Canvas, CanvasScaler, Image, Text, Button, Slider, Joystick.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
