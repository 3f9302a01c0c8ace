#pragma once
// Holds the mesh that the object's MeshRenderer shows. The mesh is shared: several filters may show one
// mesh, and a mesh refilled in place (the vision cone) is seen by every filter that holds it.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT("MeshFilter")
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }

    // Scene files name a built-in mesh: "mesh": "Cube".
    void Reflect(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
