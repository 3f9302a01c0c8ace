/*
 * Passes each concrete render component type to the given registry in a single call; the base
 * class Renderer is not among them, so a new kind of renderer needs a line of its own here.
 */
#include "engine/render/register_render_components.h"

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<ParticleSystemRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<Camera>();
    registry.Register<DirectionalLight>();
}

}  // namespace engine
