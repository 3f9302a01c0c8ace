#pragma once
// Draws a mesh deformed by its bones and by weighted blend shapes. The blend shapes (names and offsets)
// belong to the shared mesh; the weights (0 to 100 is the authored range, others are kept as given) belong
// to this renderer.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT("SkinnedMeshRenderer")
public:
    // The transform the bones hang from; the object's own when unset.
    Handle<Transform> rootBone;

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }

    // The weight of a blend shape of the shared mesh; 0 for an index the mesh does not have.
    float GetBlendShapeWeight(int32_t index) const;
    // Stored as given, without clamping; ignored for an index the mesh does not have.
    void SetBlendShapeWeight(int32_t index, float weight);

    // The shared mesh with every blend shape applied at its weight / 100, into `target` (refilled in place).
    void BakeMesh(Mesh& target) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Mesh> mesh;
    std::vector<float> blendShapeWeights;
};

}  // namespace engine
