#pragma once
// An axis-aligned box given by its centre and size, as meshes and renderers report their extent for culling.

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};  // (world units)
    glm::vec3 size{0.0f};    // full edge lengths (world units)

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, max - min};
    }

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return center - Extents(); }
    glm::vec3 Max() const { return center + Extents(); }
    // Grows the box so that it holds `point` too.
    void Encapsulate(const glm::vec3& point) {
        *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }
    // Points on the faces count as inside.
    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
