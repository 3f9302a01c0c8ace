/*
 * Draws a SceneDrawList into the framebuffer that is bound when Draw is called. Draw uploads the
 * frame's model matrices into one instance buffer, renders the shadow map if the sun casts
 * shadows, then draws opaque batches, translucent surfaces, particles and debug lines in that
 * order. The surface loops find their matrices by a running offset, so they must walk the list in
 * the order of the upload. The shadow and surface passes share DrawSurface, which draws with
 * whichever program is in use. Each pass counts on the GL state left by the one before it.
 */
#include "engine/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/core/transform.h"
#include "engine/gl/shader_sources.h"
#include "engine/gl/texture_cache.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Segments of each of the three circles a debug sphere is drawn with.
constexpr int kSphereSegments = 24;

}  // namespace

CameraView ViewOf(const Camera& camera, float shadowDistance) {
    CameraView view;
    // Read right to left: a world point goes through the view matrix first, then the projection.
    view.viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Transform& transform = camera.GetTransform();
    view.position = transform.Position();
    view.right = transform.Right();
    view.up = transform.Up();
    view.background = camera.backgroundColor;
    // The shadowed part of the view ends at the nearer limit: a shadow distance of 60 with a far
    // plane of 500 gives 60.
    const float far = std::min(shadowDistance, camera.farClipPlane);
    size_t index = 0;
    // Writes eight corners, the near four before the far four, with x changing fastest. The far
    // corner at x 1, y 0 lands at index 4 + 0 + 1 = 5.
    for (float distance : {camera.nearClipPlane, far}) {
        for (float y : {0.0f, 1.0f}) {
            for (float x : {0.0f, 1.0f})
                view.shadowCorners[index++] = camera.ViewportToWorldPoint({x, y, distance});
        }
    }
    return view;
}

SceneRenderer::SceneRenderer(GlApi api, TextureCache& textures, SceneRendererSettings settings)
    : textures(textures), settings(settings) {
    surface = ShaderProgram::Build(shaders::kSurface, api);
    shadowDepth = ShaderProgram::Build(shaders::kShadowDepth, api);
    particle = ShaderProgram::Build(shaders::kParticle, api);
    line = ShaderProgram::Build(shaders::kLine, api);
    // One program that fails to build turns off all drawing, as Draw returns early. The GL objects
    // below are created either way.
    isReady = surface && shadowDepth && particle && line;

    glGenBuffers(1, &instanceBuffer);

    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // The null pointer reserves storage without filling it; the shadow pass clears and writes it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadowMapSize, settings.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns whether the reference depth is at most the
    // stored one, and linear filtering can blend those results at shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // A depth-only target: no colour buffer is drawn or read.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Two triangles forming a unit square around the origin, six corners in all, which is the
    // vertex count DrawParticles passes.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleArray);
    glGenBuffers(1, &particleCorners);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    // Each particle is two vec4s in the order DrawParticles writes them: position with size at
    // location 3, colour at location 4. The stride is 32 bytes and the colour starts at byte 16.
    // Divisor 1 gives all six corners the same particle.
    for (GLuint attribute : {3u, 4u}) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                              Offset((attribute - 3) * sizeof(glm::vec4)));
        glVertexAttribDivisor(attribute, 1);
    }

    glGenVertexArrays(1, &lineArray);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    // Seven floats per line vertex, three for position and four for colour, so the stride is 28
    // bytes and the colour starts at byte 12. DrawDebug must write the same layout.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(3 * sizeof(float)));
    glBindVertexArray(0);
}

// Deleting GL names acts on the current context, so the one they were made in, or one sharing its
// objects, must still be current.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    glDeleteBuffers(1, &particleCorners);
    glDeleteBuffers(1, &particleBuffer);
    glDeleteVertexArrays(1, &particleArray);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &lineArray);
}

void SceneRenderer::Clear(const glm::vec4& color, glm::ivec2 viewportSize) {
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    // glClear obeys the depth mask; with depth writes off the old depths would stay.
    glDepthMask(GL_TRUE);
    // The colour's own alpha is ignored, so cleared pixels are opaque.
    glClearColor(color.x, color.y, color.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::Draw(const SceneDrawList& list, const CameraView& camera, const SunLight* sun,
                         const DebugShapes* debug, glm::ivec2 viewportSize) {
    // Reset before the readiness check, so a renderer that cannot draw reports zero calls.
    drawCalls = 0;
    if (!isReady)
        return;
    // The shadow pass binds its own framebuffer, so the caller's is remembered here and bound
    // again afterwards.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

    // Every matrix of the frame in one upload: the opaque batches, then the translucent surfaces.
    instances.clear();
    for (const SurfaceBatch& batch : list.Opaque())
        instances.insert(instances.end(), batch.models.begin(), batch.models.end());
    for (const TranslucentSurface& surfaceDraw : list.Translucent())
        instances.push_back(surfaceDraw.model);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(glm::mat4);
    if (bytes > instanceCapacity) {
        // At least doubles, so a slowly growing scene does not reallocate each frame. With room
        // for 100 matrices (6400 bytes), a need for 101 (6464) grows the buffer to 12800. It never
        // shrinks.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    const bool hasShadows = sun != nullptr && sun->hasShadows;
    glm::mat4 lightViewProjection(1.0f);
    if (hasShadows) {
        lightViewProjection = FitShadowBox(sun->direction, camera.shadowCorners,
                                           {.casterReach = 60.0f, .mapSize = settings.shadowMapSize});
        // Has to follow the matrix upload, because it draws from the instance buffer, and precede
        // the main pass, because it changes the framebuffer and viewport.
        DrawShadowMap(list, lightViewProjection);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // Also sets the viewport again, which the shadow pass had set to the shadow map's size.
    Clear(camera.background, viewportSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Front faces wind clockwise on the screen (see mesh.h). Closed shapes skip their hidden back faces;
    // quads and fans are seen from either side, as the scenes are authored.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    surface->Use();
    surface->Set("uViewProjection", camera.viewProjection);
    surface->Set("uLightViewProjection", lightViewProjection);
    surface->Set("uCameraPosition", camera.position);
    // The sun's direction must not be zero, as normalizing it would give NaN. Without a sun the
    // light is black and the ambient white.
    surface->Set("uLightDirection",
                 sun != nullptr ? glm::normalize(sun->direction) : glm::vec3(0.0f, -1.0f, 0.0f));
    surface->Set("uLightColor", sun != nullptr ? sun->color : glm::vec3(0.0f));
    surface->Set("uAmbientColor", sun != nullptr ? sun->ambient : glm::vec3(1.0f));
    surface->Set("uShadowStrength", hasShadows ? settings.shadowStrength : 0.0f);
    surface->Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(settings.shadowMapSize)));
    surface->Set("uFlat", settings.isFlatShaded ? 1.0f : 0.0f);
    surface->Set("uMainTexture", 0);
    surface->Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Unit 0 has to be left active, because UseSurfaceLook and DrawParticles bind their textures
    // to the active unit.
    glActiveTexture(GL_TEXTURE0);

    // Counts matrices, not bytes. Batches of 3 and 2 start at 0 and 3, and the first translucent
    // surface is at 5.
    size_t offset = 0;
    for (const SurfaceBatch& batch : list.Opaque()) {
        UseSurfaceLook(batch.look);
        DrawSurface(meshes.Prepare(batch.mesh), batch.submesh, offset, batch.models.size());
        offset += batch.models.size();
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 drawn over 1
    // gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque surfaces still hide what is behind them, but translucent
    // surfaces and particles do not hide one another by depth.
    glDepthMask(GL_FALSE);
    // Sheets laid over a surface (the vision cone on the road) are pulled toward the eye, so they win
    // the depth test against what they lie on at any distance instead of flickering with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const TranslucentSurface& surfaceDraw : list.Translucent()) {
        SetCulling(surfaceDraw.isClosed);
        UseSurfaceLook(surfaceDraw.look);
        DrawSurface(meshes.Prepare(surfaceDraw.mesh), surfaceDraw.submesh, offset, 1);
        ++offset;
    }
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The last translucent surface may have left culling on, which could remove particle squares.
    glDisable(GL_CULL_FACE);
    DrawParticles(list, camera);
    glDepthMask(GL_TRUE);
    if (debug != nullptr)
        DrawDebug(*debug, camera);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Comes after the last draw, since it can erase entries that references from Prepare point
    // into. Meshes in the list are held by it and survive.
    meshes.Sweep();
}

// Only lit opaque batches cast shadows; translucent surfaces, particles and unlit batches are left
// out.
void SceneRenderer::DrawShadowMap(const SceneDrawList& list, const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, settings.shadowMapSize, settings.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Closed shapes cast from their faces turned away from the light: the stored depth then lies behind the
    // lit faces, which keeps them from shadowing themselves, and half the faces are skipped.
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    // Pushes the stored depth back along slopes too, for the flat and open shapes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadowDepth->Use();
    shadowDepth->Set("uLightViewProjection", lightViewProjection);
    size_t offset = 0;
    for (const SurfaceBatch& batch : list.Opaque()) {
        if (batch.look.isLit) {
            SetCulling(batch.isClosed);
            DrawSurface(meshes.Prepare(batch.mesh), batch.submesh, offset, batch.models.size());
        }
        // Advances for skipped batches too, because their matrices still take up room in the
        // instance buffer.
        offset += batch.models.size();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void SceneRenderer::SetCulling(bool isClosed) {
    if (isClosed)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void SceneRenderer::UseSurfaceLook(const SurfaceLook& look) {
    surface->Set("uColor", look.color);
    surface->Set("uTextureTransform", glm::vec4(look.textureScale, look.textureOffset));
    surface->Set("uGlossiness", look.glossiness);
    surface->Set("uLit", look.isLit ? 1.0f : 0.0f);
    const uint32_t texture = textures.Get(look.texture);
    // The cache's white texture counts as no texture, so a look that resolves to it is drawn as
    // untextured.
    surface->Set("uHasTexture", texture != textures.White() ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void SceneRenderer::DrawSurface(const GpuMesh& gpu, int32_t submesh, size_t instanceOffset, size_t count) {
    // An index outside the uploaded submeshes, or a count of zero, draws nothing and is not
    // counted as a draw call.
    if (submesh < 0 || static_cast<size_t>(submesh) >= gpu.submeshes.size() || count == 0)
        return;
    const GpuMesh::Range range = gpu.submeshes[static_cast<size_t>(submesh)];
    if (range.indexCount == 0)
        return;
    glBindVertexArray(gpu.vertexArray);
    // The attribute pointers are moved for each draw so that instance 0 reads this draw's first
    // matrix: an offset of 3 starts at byte 192. The vertex array must already be bound, as it
    // stores these pointers.
    MeshCache::BindInstances(instanceBuffer, instanceOffset * sizeof(glm::mat4));
    // The index start is given in bytes: a first index of 6 becomes 24.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            Offset(range.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
    ++drawCalls;
}

void SceneRenderer::DrawParticles(const SceneDrawList& list, const CameraView& camera) {
    if (list.Particles().empty())
        return;
    particle->Use();
    particle->Set("uViewProjection", camera.viewProjection);
    particle->Set("uCameraRight", camera.right);
    particle->Set("uCameraUp", camera.up);
    particle->Set("uMainTexture", 0);
    glBindVertexArray(particleArray);
    for (const ParticleDraw& draw : list.Particles()) {
        particleData.clear();
        for (const Particle& one : draw.system->Particles()) {
            particleData.emplace_back(one.position, one.size);
            particleData.push_back(one.color);
        }
        if (particleData.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        // One buffer serves all effects. Giving it new storage each time lets the driver keep the
        // old contents for a draw that is still pending.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(glm::vec4)),
                     particleData.data(), GL_STREAM_DRAW);
        particle->Set("uColor", draw.look.color);
        // A missing texture falls back to white: the flake's round edge then gives the shape.
        const uint32_t texture = textures.Get(draw.look.texture);
        particle->Set("uRound", texture == textures.White() ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Two vec4s make one particle, so 10 entries draw 5 instances.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData.size() / 2));
        ++drawCalls;
    }
}

void SceneRenderer::DrawDebug(const DebugShapes& debug, const CameraView& camera) {
    lineData.clear();
    auto add = [&](const glm::vec3& point, const glm::vec4& color) {
        lineData.insert(lineData.end(), {point.x, point.y, point.z, color.x, color.y, color.z, color.w});
    };
    for (const DebugLine& segment : debug.lines) {
        add(segment.from, segment.color);
        add(segment.to, segment.color);
    }
    for (const DebugSphere& sphere : debug.spheres) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int step = 0; step < kSphereSegments; ++step) {
                // GL_LINES takes separate pairs, so each step adds both of its ends. With 24 steps
                // the first runs from 0 to 15 degrees and the last ends at the full turn, closing
                // the circle. A sphere adds 3 * 24 * 2 = 144 vertices.
                for (int end = 0; end < 2; ++end) {
                    const float angle = 6.2831853f * static_cast<float>(step + end) / kSphereSegments;
                    const float c = std::cos(angle) * sphere.radius;
                    const float s = std::sin(angle) * sphere.radius;
                    // The axis names the coordinate that stays zero, so the three circles lie in
                    // planes at right angles to each other.
                    const glm::vec3 offset = axis == 0   ? glm::vec3(0.0f, c, s)
                                             : axis == 1 ? glm::vec3(c, 0.0f, s)
                                                         : glm::vec3(c, s, 0.0f);
                    add(sphere.center + offset, sphere.color);
                }
            }
        }
    }
    if (lineData.empty())
        return;
    // Developer aids stay visible through walls.
    glDisable(GL_DEPTH_TEST);
    // Blending is still on from the translucent pass, with the same factors.
    line->Use();
    line->Set("uViewProjection", camera.viewProjection);
    glBindVertexArray(lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData.size() * sizeof(float)), lineData.data(),
                 GL_STREAM_DRAW);
    // Seven floats per vertex: two lines hold 28 floats and draw 4 vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData.size() / 7));
    ++drawCalls;
}

}  // namespace engine
