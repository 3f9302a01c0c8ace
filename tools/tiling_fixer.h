#pragma once
// Keeps a stretched floor or wall piece's texture tiling proportional to its size: before its first frame
// it sets the main texture's scale on one of the renderer's own material instances from the object's
// local x and z scale. A later change of scale is followed the next time the level is placed.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_renderer.h"

namespace tools {

class TilingFixer : public engine::Component {
    ENGINE_COMPONENT("TilingFixer")
public:
    // Tiling that a piece of scale 1 has: x along the object's x, y along its z.
    glm::vec2 oneScaleTiling{10.0f, 10.0f};
    // Whose material is adjusted; in the editor, the mesh renderer on the same object.
    engine::Handle<engine::MeshRenderer> meshRenderer;
    // Which of the renderer's materials gets the tiling.
    int32_t materialIndex = 1;

    // The main texture slot, "_MainTex".
    static int32_t MainTex();

    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("oneScaleTiling", oneScaleTiling);
        visitor.Field("meshRenderer", meshRenderer);
        visitor.Field("materialIndex", materialIndex);
    }

    // In the editor, takes the mesh renderer on the same object, as editing the component there does.
    void OnCreate() override;
    void OnStart() override { FixTiling(); }

private:
    void FixTiling();
};

}  // namespace tools
