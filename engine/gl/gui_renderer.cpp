/*
 * Turns ImGui's draw data into GL calls, with one shader program, one vertex array and a pair of
 * buffers refilled for each draw list. UploadAtlas puts the font atlas into a texture and hands
 * its id to ImGui, which returns it in the draw commands that use the atlas. It therefore has to
 * run before a frame that draws text. Draw sets the blend, scissor and projection state itself and
 * expects the target framebuffer to be bound already.
 */
#include "engine/gl/gui_renderer.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/gl/shader_sources.h"

namespace engine {

// The GL name itself is stored as the pointer value; it points at no memory and must not be
// dereferenced. FromTextureId reverses it.
ImTextureID ToTextureId(uint32_t texture) {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture));
}

uint32_t FromTextureId(ImTextureID id) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
}

GuiRenderer::GuiRenderer(GlApi api) {
    // Empty when the build fails; Draw tests for that and draws nothing.
    program = ShaderProgram::Build(shaders::kGui, api);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array remembers this binding and the attribute layout below, so Draw only has to
    // bind the array to get them back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

GuiRenderer::~GuiRenderer() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    if (atlasTexture != 0)
        glDeleteTextures(1, &atlasTexture);
}

void GuiRenderer::UploadAtlas(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: the browser gets the atlas as white pixels with the coverage as alpha.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    // The texture name is made once and reused by later uploads, so ids handed out earlier stay
    // valid after a rebuild.
    if (atlasTexture == 0)
        glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (atlasTexture == 0)
        glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Rows are one byte per pixel. With GL's default alignment of 4, a width that is not a
    // multiple of 4 would make it skip bytes at each row's end and skew the picture. The default
    // is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The atlas holds coverage only: sample it as white with that alpha, like an RGBA atlas would be.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
#endif
    atlas.SetTexID(ToTextureId(atlasTexture));
}

void GuiRenderer::Draw(const ImDrawData& data, glm::ivec2 framebufferSize) {
    drawCalls = 0;
    // The size test also guards the divisions by DisplaySize below.
    if (!program || data.DisplaySize.x <= 0.0f || data.DisplaySize.y <= 0.0f)
        return;
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float left = data.DisplayPos.x;
    const float right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Written column by column, with y flipped because ImGui counts downwards. For a 540 x 1170
    // display at the origin, x 0..540 maps to -1..1 and y 0..1170 maps to 1..-1.
    const glm::mat4 projection{
        {2.0f / (right - left), 0.0f, 0.0f, 0.0f},
        {0.0f, 2.0f / (top - bottom), 0.0f, 0.0f},
        {0.0f, 0.0f, -1.0f, 0.0f},
        {(right + left) / (left - right), (top + bottom) / (bottom - top), 0.0f, 1.0f}};
    program->Use();
    program->Set("uProjection", projection);
    program->Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    // Clip rectangles come in display units, while the scissor wants framebuffer pixels.
    const glm::vec2 scale{static_cast<float>(framebufferSize.x) / data.DisplaySize.x,
                          static_cast<float>(framebufferSize.y) / data.DisplaySize.y};
    constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int listIndex = 0; listIndex < data.CmdListsCount; ++listIndex) {
        const ImDrawList* list = data.CmdLists[listIndex];
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Each list has its own vertices and its indices count from their start, so both buffers
        // are replaced before its commands run.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        // Reaches indexBuffer through the vertex array bound above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) {
                if (command.UserCallback != ImDrawCallback_ResetRenderState)
                    command.UserCallback(list, &command);
                continue;
            }
            // ClipRect holds two corners, left-top in x, y and right-bottom in z, w, not a
            // position and a size.
            const float clipLeft = (command.ClipRect.x - data.DisplayPos.x) * scale.x;
            const float clipTop = (command.ClipRect.y - data.DisplayPos.y) * scale.y;
            const float clipRight = (command.ClipRect.z - data.DisplayPos.x) * scale.x;
            const float clipBottom = (command.ClipRect.w - data.DisplayPos.y) * scale.y;
            // An inverted rectangle would give glScissor a negative size, which is a GL error.
            if (clipRight <= clipLeft || clipBottom <= clipTop || command.ElemCount == 0)
                continue;
            // GL measures the scissor from the bottom edge: in a framebuffer 1170 high, a clip
            // from 100 to 300 starts at 1170 - 300 = 870 and is 200 high.
            glScissor(static_cast<GLint>(clipLeft), static_cast<GLint>(framebufferSize.y - clipBottom),
                      static_cast<GLsizei>(clipRight - clipLeft), static_cast<GLsizei>(clipBottom - clipTop));
            glBindTexture(GL_TEXTURE_2D, FromTextureId(command.TextureId));
            // IdxOffset counts indices but GL wants bytes, so offset 6 with 2-byte indices becomes
            // 12. The command's VtxOffset is not applied, so the context must not announce support
            // for vertex offsets.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), kIndexType,
                           reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
            ++drawCalls;
        }
    }
    // A scissor left on would also cut later clears and blits, including the copy to the window.
    // Depth testing and culling stay off on return.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
