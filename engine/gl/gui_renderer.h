#pragma once
// Draws Dear ImGui's draw data with OpenGL: the font atlas (alpha only, read as white with that alpha),
// and any texture a command names. Needs a current context; a program that fails to build leaves
// IsReady() false after its error line.

#include <cstdint>
#include <memory>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/gl/gl_api.h"
#include "engine/gl/shader_program.h"

namespace engine {

// How a GL texture name travels through ImGui's texture identifiers, and back.
ImTextureID ToTextureId(uint32_t texture);
uint32_t FromTextureId(ImTextureID id);

class GuiRenderer {
public:
    explicit GuiRenderer(GlApi api);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    bool IsReady() const { return program != nullptr; }
    // Uploads the atlas's pixels and hands it the texture's identifier.
    void UploadAtlas(ImFontAtlas& atlas);
    // Draws into the bound framebuffer of `framebufferSize` pixels.
    void Draw(const ImDrawData& data, glm::ivec2 framebufferSize);
    int32_t DrawCalls() const { return drawCalls; }

private:
    std::unique_ptr<ShaderProgram> program;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t atlasTexture = 0;
    int32_t drawCalls = 0;
};

}  // namespace engine
