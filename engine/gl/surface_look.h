#pragma once
// How the drawer reads a material: its colour, texture with tiling, glossiness, whether light falls on it
// and whether it is blended over what lies behind (any colour with alpha below 1, like the vision cone).

#include <string>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {

struct SurfaceLook {
    glm::vec4 color{1.0f};
    // Resource name of the main texture; empty for none.
    std::string texture;
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    float glossiness = 0.0f;  // 0 matte to 1 polished
    bool isLit = true;
    bool isTranslucent = false;
};

// "_Color" (white without one), "_MainTex", "_Glossiness"; the "Unlit" and "Particle" shaders take no light.
SurfaceLook LookOf(const Material& material);

}  // namespace engine
