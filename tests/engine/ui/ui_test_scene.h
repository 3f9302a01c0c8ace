#pragma once
// Small helpers the UI tests share: a harness with the UI components registered and an event system on
// a known screen, and objects with rectangles built in code.

#include <string>

#include <glm/glm.hpp>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/testing/ui_test_input.h"

namespace engine::testing {

// A 1000 x 2000 pixel screen with one canvas at a scale of 1, so canvas units read as pixels.
class UiScene {
public:
    explicit UiScene(glm::vec2 screen = {1000.0f, 2000.0f}) : pointer(harness) {
        RegisterUiComponents(harness.Components());
        pointer.SetScreenSize(screen);
        canvasObject = &harness.GetScene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    // An object under `parent` (the canvas when null) with a rectangle of `size` whose centre sits at
    // `centre` (pixels from the canvas's bottom-left corner), anchored at that corner.
    GameObject& Element(const std::string& name, glm::vec2 centre, glm::vec2 size,
                        GameObject* parent = nullptr) {
        GameObject& object = harness.GetScene().CreateObject(
            name, &(parent != nullptr ? *parent : *canvasObject).GetTransform());
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f});
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return object;
    }
    // The same with an Image that catches the pointer.
    GameObject& Target(const std::string& name, glm::vec2 centre, glm::vec2 size,
                       GameObject* parent = nullptr) {
        GameObject& object = Element(name, centre, size, parent);
        object.AddComponent<Image>();
        return object;
    }

    Harness harness;
    UiTestInput pointer;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
