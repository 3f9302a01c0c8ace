#pragma once
// The windowed drawing pass, plugged into the runtime as a system: after the components' GUI pass it draws
// the main camera's view of the scene (shadowed, lit, translucent surfaces, particles, debug lines while
// gizmos are on), then the UI and Dear ImGui's windows on top, into an off-screen frame that it finally
// copies to the window. It owns the Dear ImGui context the game's GUI code and the platform's input feed
// use. Add it after the other systems, with the window's GL context current:
//
//   auto& renderer = runtime.AddSystem<GlRenderer>(runtime);
//   if (!renderer.IsReady()) ...   // a program failed to build; its error line says which
//   renderer.SetDrawableSize({540, 1170});
//
// Call-order rules: OnGuiBegin opens the ImGui frame (ImGui calls are valid from then until OnDraw), and
// OnDraw closes it; the runtime calls both in every windowed frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/gl/frame_target.h"
#include "engine/gl/scene_draw_list.h"
#include "engine/gl/scene_renderer.h"
#include "engine/ui/ui_draw_list.h"

struct ImGuiContext;

namespace engine {

class FontSet;
class GuiRenderer;
class Runtime;
class TextureCache;
class UiPainter;

struct GlRendererSettings {
    std::filesystem::path fontFile = STONESPRINT_UI_FONT;
    // Samples per pixel of the off-screen frame (1: no multisampling) on a GPU. A software renderer draws
    // one: four would double its frame time, past what a 60 fps game has.
    int32_t samples = 4;
    SceneRendererSettings scene;
};

struct FrameStats {
    int32_t sceneDrawCalls = 0;
    int32_t guiDrawCalls = 0;
    size_t opaqueBatches = 0;
    size_t opaqueSurfaces = 0;
    size_t translucentSurfaces = 0;
    // Meshes uploaded to the GPU since the renderer was made.
    int64_t meshUploads = 0;
    int32_t DrawCalls() const { return sceneDrawCalls + guiDrawCalls; }
};

class GlRenderer : public System {
public:
    explicit GlRenderer(Runtime& runtime, GlRendererSettings settings = {});
    ~GlRenderer() override;

    bool IsReady() const;
    // The window's drawable size (pixels); the frame is drawn at this size.
    void SetDrawableSize(glm::ivec2 pixels) { drawableSize = glm::max(pixels, glm::ivec2(1)); }
    glm::ivec2 DrawableSize() const { return drawableSize; }
    ImGuiContext* GuiContext() const { return gui; }
    // The UI font at the sizes asked for; a size asked for in a frame is baked before the next one.
    FontSet& Fonts() { return *fonts; }

    void OnGuiBegin() override;
    void OnDraw() override;

    // The last drawn frame: RGBA rows, top row first, DrawableSize() big.
    std::vector<uint8_t> ReadFrame() const { return target.ReadPixels(); }
    const FrameStats& LastFrame() const { return stats; }

private:
    void DrawScene();

    Runtime& runtime;
    GlRendererSettings settings;
    ImGuiContext* gui = nullptr;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<GuiRenderer> guiRenderer;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<UiPainter> painter;
    FrameTarget target;
    SceneCollector collector;
    SceneDrawList sceneList;
    UiDrawList uiList;
    glm::ivec2 drawableSize{540, 1170};
    bool isFrameOpen = false;
    FrameStats stats;
};

}  // namespace engine
