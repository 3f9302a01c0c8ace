/*
 * Finds the shown mesh through the MeshFilter on the same object and derives world bounds from it.
 * The filter is looked up on every call, so a swapped filter or mesh counts at once.
 */
#include "engine/render/mesh_renderer.h"

#include <array>

#include "engine/core/game_object.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const {
    return GetGameObject().GetComponent<MeshFilter>();
}

std::shared_ptr<Mesh> MeshRenderer::ShownMesh() const {
    const MeshFilter* filter = Filter();
    return filter != nullptr ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const std::shared_ptr<Mesh> mesh = ShownMesh();
    const Transform& transform = GetTransform();
    if (!mesh)
        return {transform.Position(), glm::vec3(0.0f)};
    const Bounds local = mesh->GetBounds();
    const glm::mat4 toWorld = transform.LocalToWorldMatrix();
    const glm::vec3 low = local.Min();
    const glm::vec3 high = local.Max();
    Bounds world{glm::vec3(toWorld * glm::vec4(low, 1.0f)), glm::vec3(0.0f)};
    // Rotation can make any corner the outermost, so all eight are turned. Corner 5 (bits 1 and 4)
    // is (high.x, low.y, high.z).
    for (int corner = 1; corner < 8; ++corner) {
        const glm::vec3 point{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z};
        world.Encapsulate(glm::vec3(toWorld * glm::vec4(point, 1.0f)));
    }
    return world;
}

}  // namespace engine
