#pragma once
// The drawer's programs, each one source for OpenGL 3.3 core and OpenGL ES 3.0 alike (the version line
// is added when built; see gl_api.h). Attribute locations are fixed so every mesh layout fits every
// program: 0 position, 1 normal, 2 texture coordinate, 3-6 the instance's model matrix columns.

#include "engine/gl/shader_program.h"

namespace engine::shaders {

// Lit, shadowed surfaces (the "Standard" material shader) and unlit ones (uLit = 0), opaque or blended.
extern const ShaderSource kSurface;
// Depth from the light, for the shadow map.
extern const ShaderSource kShadowDepth;
// Camera-facing particle quads, one instance per particle.
extern const ShaderSource kParticle;
// Coloured debug lines.
extern const ShaderSource kLine;
// Dear ImGui's vertices: screen position, texture coordinate, colour.
extern const ShaderSource kGui;

// Every program above, for building them all at once.
inline constexpr const ShaderSource* kAll[] = {&kSurface, &kShadowDepth, &kParticle, &kLine, &kGui};

}  // namespace engine::shaders
