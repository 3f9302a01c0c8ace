#pragma once
// Draws the particles of the object's ParticleSystem as camera-facing quads with its material (slot 0).

#include "engine/render/renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
    ENGINE_COMPONENT("ParticleSystemRenderer")
};

}  // namespace engine
