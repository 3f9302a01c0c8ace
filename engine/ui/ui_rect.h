#pragma once
// An axis-aligned rectangle of the UI: screen pixels (origin bottom-left, y up) or canvas units,
// depending on who hands it out.

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiRect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so neighbouring elements both answer for a point on their shared edge.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
