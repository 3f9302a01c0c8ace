#pragma once
// A frame counter for developers: the smoothed frame time and frame rate in a UI label, coloured red
// below 25 frames per second, orange below 35 and green from there. It reads the frame time that the
// time scale does not touch, so a slowed or paused game still shows how fast it draws.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace CoreExtensions {

class FPSCounter : public engine::Component {
    ENGINE_COMPONENT("FPSCounter")
public:
    static constexpr glm::vec4 RedColor{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr glm::vec4 OrangeColor{1.0f, 0.63f, 0.18f, 1.0f};
    static constexpr glm::vec4 GreenColor{0.23f, 1.0f, 0.2f, 1.0f};
    // Share of the newest frame in the moving average.
    static constexpr float kSmoothing = 0.1f;

    // Smoothed frame time (s); starts at 0, so the first frames read high.
    float deltaTime = 0.0f;
    engine::Handle<engine::Text> fpsText;
    // Optional.
    engine::Handle<engine::Text> levelNameText;

    // Registers the scene-callable UpdateLevelText.
    FPSCounter();

    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("deltaTime", deltaTime);
        visitor.Field("fpsText", fpsText);
        visitor.Field("levelNameText", levelNameText);
    }

    void OnFrame() override;
    // Shows `levelName` in levelNameText, when there is one.
    void UpdateLevelText(const std::string& levelName);

private:
    std::string line;
    // The average that `line` was made from; none at first.
    float shownDeltaTime = -1.0f;
    void UpdateVisuals();
};

}  // namespace CoreExtensions
