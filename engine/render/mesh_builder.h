#pragma once
// Fills meshes with simple shapes: boxes, spheres, capsules, cylinders, cones, planes, quads and fans.
// Every builder refills the given mesh in place (its capacity is reused), with outward normals, texture
// coordinates, one submesh and bounds. Primitive() hands out one shared, ready-built mesh per shape for
// renderers that only show it; never refill a shared primitive, build your own mesh instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType : int32_t {
    Cube = 0,      // 1 x 1 x 1
    Sphere = 1,    // radius 0.5
    Capsule = 2,   // radius 0.5, height 2, along y
    Cylinder = 3,  // radius 0.5, height 2, along y
    Cone = 4,      // radius 0.5, height 1, apex up
    Plane = 5,     // 10 x 10 on the ground, facing up
    Quad = 6,      // 1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
};

class MeshBuilder {
public:
    // Centred on the origin; `size` in world units.
    static void Box(Mesh& mesh, const glm::vec3& size = glm::vec3(1.0f));
    // At least 3 segments around and 2 from pole to pole.
    static void Sphere(Mesh& mesh, float radius = 0.5f, int32_t longitudeSegments = 24,
                       int32_t latitudeSegments = 16);
    // `height` is the whole length, caps included (at least 2 * radius); `capRings` per hemisphere (at least
    // 1).
    static void Capsule(Mesh& mesh, float radius = 0.5f, float height = 2.0f, int32_t segments = 24,
                        int32_t capRings = 8);
    static void Cylinder(Mesh& mesh, float radius = 0.5f, float height = 2.0f, int32_t segments = 24);
    // Base at y = -height / 2, apex at +height / 2.
    static void Cone(Mesh& mesh, float radius = 0.5f, float height = 1.0f, int32_t segments = 24);
    // On the x-z plane, facing up, with `xSegments` by `zSegments` cells (each at least 1).
    static void Plane(Mesh& mesh, const glm::vec2& size = glm::vec2(10.0f), int32_t xSegments = 10,
                      int32_t zSegments = 10);
    static void Quad(Mesh& mesh, const glm::vec2& size = glm::vec2(1.0f));
    // The apex at index 0 and the rim points after it; triangles (0, k, k + 1) for every pair of neighbouring
    // rim points, in rim order; every normal is `normal`, every texture coordinate (0, 0). Fewer than two rim
    // points give no triangle.
    static void Fan(Mesh& mesh, const glm::vec3& apex, std::span<const glm::vec3> rim,
                    const glm::vec3& normal = kUp);

    // The shared mesh of a primitive, built on first use.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane" or "Quad" (exact spelling).
    static std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);
    static std::string_view PrimitiveName(PrimitiveType type);

private:
    class Writer;
};

}  // namespace engine
