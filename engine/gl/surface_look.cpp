/*
 * Copies a material's shader properties into a SurfaceLook, looking each property id up on the
 * first call only.
 */
#include "engine/gl/surface_look.h"

#include <algorithm>

namespace engine {

SurfaceLook LookOf(const Material& material) {
    static const int32_t color = Material::PropertyToId("_Color");
    static const int32_t mainTexture = Material::PropertyToId("_MainTex");
    static const int32_t glossiness = Material::PropertyToId("_Glossiness");
    SurfaceLook look;
    // The check keeps the struct's default colour when the material has none.
    if (material.HasProperty(color))
        look.color = material.GetColor(color);
    look.texture = material.GetTexture(mainTexture);
    look.textureScale = material.GetTextureScale(mainTexture);
    look.textureOffset = material.GetTextureOffset(mainTexture);
    look.glossiness = std::clamp(material.GetFloat(glossiness), 0.0f, 1.0f);
    look.isLit = material.Shader() != "Unlit" && material.Shader() != "Particle";
    // Must follow the colour read above; alpha 0.9995 still counts as opaque, 0.99 blends.
    look.isTranslucent = look.color.w < 0.999f;
    return look;
}

}  // namespace engine
