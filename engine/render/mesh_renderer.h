#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's materials, one per submesh.

#include "engine/render/bounds.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT("MeshRenderer")
public:
    // The MeshFilter on the same object, or null.
    MeshFilter* Filter() const;
    // The mesh shown, or null without a filter or mesh.
    std::shared_ptr<Mesh> ShownMesh() const;
    // The mesh's bounds turned into the world by the object's transform (zero size at the object's position
    // without a mesh).
    Bounds WorldBounds() const;
};

}  // namespace engine
