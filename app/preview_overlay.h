#pragma once
// What a level's picture from above shows over the drawn scene: each look set's ray fan as the rays were
// cut, the racers' names, the spawn point and the finish, a scale bar in metres, and with a heat map the
// places the player was turned to stone and the rays were blocked, with a legend. Drawn with Dear ImGui
// in the GUI pass, through the main camera, so it lines up with the scene under it.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/race_heat.h"
#include "engine/core/component.h"

namespace engine {
class Camera;
class FontSet;
}  // namespace engine

namespace app {

struct PreviewFan {
    glm::vec3 origin{0.0f};
    // Where each ray of the fan ended, from one edge to the other (world, m).
    std::vector<glm::vec3> ends;
    glm::vec4 colour{1.0f};
    std::string label;
};

struct PreviewLabel {
    glm::vec3 position{0.0f};
    std::string text;
    glm::vec4 colour{1.0f};
    // A racer's own colour, as its material has it.
    glm::vec4 ring{1.0f};
};

struct PreviewContent {
    std::vector<PreviewFan> fans;
    std::vector<PreviewLabel> racers;
    PreviewLabel spawn;
    PreviewLabel finish;
    std::string title;
    // Set for --heatmap.
    const RaceHeat* heat = nullptr;
};

class PreviewOverlay : public engine::Component {
    ENGINE_COMPONENT("PreviewOverlay")
public:
    // Heat is summed over squares of this side (m).
    static constexpr float kHeatCell = 0.5f;
    // The stone ramp runs from a pure yellow to this red: no blue in it, unlike the orange blocks.
    static constexpr glm::vec4 kStoneHot{1.0f, 0.1f, 0.0f, 0.9f};

    PreviewContent content;
    engine::Camera* camera = nullptr;
    engine::FontSet* fonts = nullptr;
    glm::ivec2 screen{1, 1};

    void OnGuiPass() override;

private:
    void DrawFans() const;
    void DrawHeat() const;
    void DrawLabels() const;
    void DrawScaleBar() const;
};

}  // namespace app
