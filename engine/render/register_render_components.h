#pragma once
// Registers every component type of the render layer, so scene files can name them.

#include "engine/core/component_registry.h"

namespace engine {

// MeshFilter, MeshRenderer, SkinnedMeshRenderer, ParticleSystemRenderer, ParticleSystem, Camera,
// DirectionalLight.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
