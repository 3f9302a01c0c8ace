/*
 * Each frame passes through two calls that share the ImGui context, the UI list and the open-frame
 * flag. OnGuiBegin builds the UI list, bakes the fonts it needs and opens the ImGui frame. OnDraw
 * renders the scene into the off-screen target, paints that same UI list and the ImGui windows
 * over it, and copies the result to the window. Counts for LastFrame are gathered along the way.
 */
#include "engine/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/core/debug_draw.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/gl/font_set.h"
#include "engine/gl/gui_renderer.h"
#include "engine/gl/texture_cache.h"
#include "engine/gl/ui_painter.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"

namespace engine {
namespace {

// Keeps another ImGui context current again once a call into this renderer is done.
class GuiScope {
public:
    explicit GuiScope(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~GuiScope() {
        if (previous != nullptr)
            ImGui::SetCurrentContext(previous);
    }
    GuiScope(const GuiScope&) = delete;
    GuiScope& operator=(const GuiScope&) = delete;

private:
    // Null when no context was current on entry; the renderer's own then stays current.
    ImGuiContext* previous;
};

}  // namespace

GlRenderer::GlRenderer(Runtime& owner, GlRendererSettings rendererSettings)
    : runtime(owner), settings(std::move(rendererSettings)) {
    const GlApi api = CurrentGlApi();
    // May be null, for instance without a usable context; the name is then empty and counts as a
    // GPU.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = rendererName != nullptr ? rendererName : "";
    bool isSoftware = false;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        isSoftware = isSoftware || name.find(software) != std::string::npos;
    // Has to be settled before the first OnDraw, which sizes the target with this count.
    if (isSoftware)
        settings.samples = 1;
    textures = std::make_unique<TextureCache>(runtime.GetResources());
    scene = std::make_unique<SceneRenderer>(api, *textures, settings.scene);
    guiRenderer = std::make_unique<GuiRenderer>(api);

    ImGuiContext* previous = ImGui::GetCurrentContext();
    // Created before the fonts, because FontSet keeps a reference to this context's atlas.
    gui = ImGui::CreateContext();
    ImGui::SetCurrentContext(gui);
    ImGuiIO& io = ImGui::GetIO();
    // The game writes nothing into the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "stonesprint-gl";
    ImGui::StyleColorsDark();
    fonts = std::make_unique<FontSet>(*io.Fonts, settings.fontFile);
    painter = std::make_unique<UiPainter>(*fonts, [this](const std::string& sprite) -> ImTextureID {
        const uint32_t texture = textures->Get(sprite);
        // A lookup that ends at the cache's white texture is passed on as null, so the painter can
        // tell it from a real picture.
        return texture == textures->White() ? nullptr : ToTextureId(texture);
    });
    // Tests and a game may hold a context of their own: leave theirs current.
    if (previous != nullptr)
        ImGui::SetCurrentContext(previous);
}

GlRenderer::~GlRenderer() {
    // A frame opened by OnGuiBegin but never drawn is closed before its context goes.
    if (isFrameOpen) {
        GuiScope scope(gui);
        ImGui::EndFrame();
    }
    // Read before the destruction, so that a context of someone else's can be made current again
    // afterwards.
    ImGuiContext* current = ImGui::GetCurrentContext();
    ImGui::DestroyContext(gui);
    if (current != gui && current != nullptr)
        ImGui::SetCurrentContext(current);
}

bool GlRenderer::IsReady() const {
    return scene->IsReady() && guiRenderer->IsReady();
}

void GlRenderer::OnGuiBegin() {
    ImGui::SetCurrentContext(gui);
    BuildUiDrawList(runtime, uiList);
    // The order is fixed: the list tells which text sizes are needed, Update bakes them, and the
    // new atlas is uploaded, all before NewFrame locks the atlas.
    painter->RequestFonts(uiList);
    if (fonts->Update())
        guiRenderer->UploadAtlas(*ImGui::GetIO().Fonts);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
    // ImGui asks for a positive time step, so a zero delta becomes 0.0001 s.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    ImGui::NewFrame();
    isFrameOpen = true;
}

void GlRenderer::DrawScene() {
    // This runtime's own camera, light and debug shapes: another runtime may be the current one (a
    // headless race beside the windowed game).
    const Camera* camera = nullptr;
    for (const Camera* candidate : runtime.GetScene().FindAll<Camera>()) {
        // The first active main camera found wins; later ones are passed over.
        if (camera == nullptr && candidate->isMain && candidate->IsActiveAndEnabled())
            camera = candidate;
    }
    if (camera == nullptr) {
        scene->Clear({0.0f, 0.0f, 0.0f, 1.0f}, drawableSize);
        stats.sceneDrawCalls = 0;
        return;
    }
    const CameraView view = ViewOf(*camera);
    collector.Collect(runtime.GetScene(), view.position, camera->GetTransform().Forward(), sceneList);
    const DirectionalLight* light = nullptr;
    for (const DirectionalLight* candidate : runtime.GetScene().FindAll<DirectionalLight>()) {
        if (light == nullptr && candidate->IsActiveAndEnabled())
            light = candidate;
    }
    // Lives until the end of the function, since Draw gets a pointer to it; without a light Draw
    // gets null and these defaults go unused.
    const SunLight sun = light != nullptr ? SunOf(*light) : SunLight{};
    const DebugDraw* debug = runtime.GetSystem<DebugDraw>();
    const DebugShapes* shapes = debug != nullptr && debug->GizmosEnabled() ? &debug->Shapes() : nullptr;
    scene->Draw(sceneList, view, light != nullptr ? &sun : nullptr, shapes, drawableSize);
    stats.sceneDrawCalls = scene->DrawCalls();
    stats.opaqueBatches = sceneList.Opaque().size();
    stats.opaqueSurfaces = sceneList.OpaqueInstanceCount();
    stats.translucentSurfaces = sceneList.Translucent().size();
}

void GlRenderer::OnDraw() {
    ImGui::SetCurrentContext(gui);
    // Opens the frame here if OnGuiBegin has not, since Render needs one.
    if (!isFrameOpen)
        OnGuiBegin();
    // The lower count is stored in the settings, so later frames ask for one sample at once
    // instead of failing again.
    if (!target.Resize(drawableSize, settings.samples) && settings.samples > 1) {
        // Drivers without multisampled buffers still get a picture.
        settings.samples = 1;
        target.Resize(drawableSize, 1);
    }
    target.BindForDrawing();
    DrawScene();

    // The background list lies behind all ImGui windows. It has to be filled before Render, which
    // closes the frame and fixes the draw data.
    painter->Paint(uiList, *ImGui::GetBackgroundDrawList());
    ImGui::Render();
    isFrameOpen = false;
    guiRenderer->Draw(*ImGui::GetDrawData(), drawableSize);
    stats.guiDrawCalls = guiRenderer->DrawCalls();
    stats.meshUploads = scene->Meshes().UploadCount();

    // The blit reads the resolved framebuffer, so resolving comes first; ReadFrame later reads the
    // same picture.
    target.Resolve();
    target.BlitToWindow(drawableSize);
}

}  // namespace engine
