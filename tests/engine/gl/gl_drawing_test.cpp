// Drawing through a real OpenGL context (Mesa's software renderer): every program builds for OpenGL 3.3
// core and for OpenGL ES 3.0 from the same sources; meshes are uploaded only when they change; and a small
// scene comes out as it should: lit colours, the stone look, a shadow where the light is blocked, one draw
// per batch, blended translucent surfaces, particles and debug lines while gizmos are on.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/mesh_cache.h"
#include "engine/gl/shader_sources.h"
#include "engine/gl/texture_cache.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "tests/engine/gl/gl_test_window.h"

namespace engine {
namespace {

std::shared_ptr<Material> Colored(const std::string& name, glm::vec4 color, std::string shader = "Standard") {
    auto material = std::make_shared<Material>(name, std::move(shader));
    material->SetColor("_Color", color);
    return material;
}

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    int Luminance() const { return (r * 3 + g * 6 + b) / 10; }
    int Chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

TEST(GlPrograms, EveryProgramBuildsForOpenGl33CoreAndForOpenGlEs30) {
    for (GlApi api : {GlApi::Core33, GlApi::Gles30}) {
        SCOPED_TRACE(api == GlApi::Core33 ? "OpenGL 3.3 core" : "OpenGL ES 3.0");
        std::string problem;
        auto window = testing::OpenTestWindow(api, problem);
        if (!window) {
            ADD_FAILURE() << "no context: " << problem;
            continue;
        }
        ASSERT_EQ(CurrentGlApi(), api);
        LogCapture log;
        for (const ShaderSource* source : shaders::kAll)
            EXPECT_NE(ShaderProgram::Build(*source, api), nullptr) << source->name;
        EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
    }
}

TEST(GlPrograms, AProgramThatDoesNotCompileIsOneErrorLineNamingIt) {
    std::string problem;
    auto window = testing::OpenTestWindow(GlApi::Core33, problem);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context: " << problem;
    const ShaderSource broken{"Broken", "void main() { gl_Position = vec4(0.0); }", "void main() { oops; }"};
    LogCapture log;
    EXPECT_EQ(ShaderProgram::Build(broken, GlApi::Core33), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Shader program 'Broken': fragment shader does not compile: ", 0), 0u)
        << log.Errors()[0];
    EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos);
}

// Textures come from the resources folder through its bounded reader: the shipped images load, and what
// is missing, not an image or not a regular file (a named pipe would block a plain read) gives one line
// and the plain white texture, once per name.
TEST(GlTextures, ShippedImagesLoadAndBadOnesFallBackToWhiteWithOneLine) {
    std::string problem;
    auto window = testing::OpenTestWindow(GlApi::Core33, problem);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context: " << problem;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("stonesprint-gl-textures-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(STONESPRINT_ASSETS_DIR) / "resources/stone.png",
                               folder / "stone.png");
    std::ofstream(folder / "garbage.png") << "not an image";
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);

    const Resources resources(folder);
    TextureCache cache(resources);
    LogCapture log;
    const uint32_t stone = cache.Get("stone.png");
    EXPECT_NE(stone, cache.White());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    for (const char* bad : {"missing.png", "garbage.png", "pipe.png"}) {
        const size_t before = log.Errors().size();
        EXPECT_EQ(cache.Get(bad), cache.White()) << bad;
        EXPECT_EQ(cache.Get(bad), cache.White()) << bad;
        ASSERT_EQ(log.Errors().size(), before + 1) << bad;
        EXPECT_NE(log.Errors().back().find(bad), std::string::npos) << log.Errors().back();
    }
    EXPECT_EQ(cache.Get("stone.png"), stone);
    std::filesystem::remove_all(folder);
}

TEST(GlMeshes, AMeshIsUploadedWhenFirstDrawnAndAgainOnlyAfterItsDataChanged) {
    std::string problem;
    auto window = testing::OpenTestWindow(GlApi::Core33, problem);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context: " << problem;
    MeshCache cache;
    auto cone = std::make_shared<Mesh>("Cone");
    MeshBuilder::Cone(*cone);
    const GpuMesh& first = cache.Prepare(cone);
    cache.Prepare(cone);
    cache.Prepare(cone);
    EXPECT_EQ(cache.UploadCount(), 1);
    EXPECT_EQ(first.submeshes.size(), 1u);
    EXPECT_EQ(first.submeshes[0].indexCount, cone->IndexCount());

    // Refilled in place, as the vision cone is every physics step.
    MeshBuilder::Cone(*cone, 0.7f);
    cache.Prepare(cone);
    cache.Prepare(cone);
    EXPECT_EQ(cache.UploadCount(), 2);
    // Refilled with the very same data (a cone where nothing moved): edited, yet nothing to send.
    MeshBuilder::Cone(*cone, 0.7f);
    const GpuMesh& same = cache.Prepare(cone);
    EXPECT_EQ(cache.UploadCount(), 2);
    EXPECT_EQ(same.version, cone->Version()) << "the edit is seen, so it is not compared again";
    EXPECT_EQ(same.submeshes[0].indexCount, cone->IndexCount());

    auto box = std::make_shared<Mesh>("Box");
    MeshBuilder::Box(*box);
    cache.Prepare(box);
    EXPECT_EQ(cache.UploadCount(), 3);
    EXPECT_EQ(cache.Size(), 2u);
    // A mesh nobody holds any more gives its buffers back.
    box.reset();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);
}

// A camera straight above a pale ground, the sun slanting down towards +z, and a red box floating over
// the middle, in a windowed runtime drawn by the GL renderer; on OpenGL 3.3 core and on OpenGL ES 3.0.
class GlScene : public ::testing::TestWithParam<GlApi> {
protected:
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Runtime> runtime;
    GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* ground = nullptr;
    std::shared_ptr<Material> red = Colored("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    std::shared_ptr<Material> pale = Colored("Pale", {0.9f, 0.9f, 0.85f, 1.0f});
    std::vector<uint8_t> frame;

    void SetUp() override {
        std::string problem;
        window = testing::OpenTestWindow(GetParam(), problem, {120, 160});
        if (!window)
            GTEST_SKIP() << "no context: " << problem;
        ASSERT_EQ(CurrentGlApi(), GetParam());
        runtime = std::make_unique<Runtime>(RuntimeOptions{.isWindowed = true});
        DebugDraw::Install(*runtime);
        renderer = &runtime->AddSystem<GlRenderer>(*runtime);
        ASSERT_TRUE(renderer->IsReady());
        renderer->SetDrawableSize(window->DrawableSize());

        GameObject& eye = runtime->GetScene().CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 8, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        camera = eye.AddComponent<Camera>();
        camera->isMain = true;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->SetScreenSize(window->DrawableSize().x, window->DrawableSize().y);
        GameObject& sun = runtime->GetScene().CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({60, 0, 0});
        sun.AddComponent<DirectionalLight>();

        ground = &Solid("Ground", MeshBuilder::Primitive(PrimitiveType::Cube), pale, {0, -0.05f, 0},
                        {20, 0.1f, 20});
        box = &Solid("Box", MeshBuilder::Primitive(PrimitiveType::Cube), red, {0, 1.5f, 0}, {1, 1, 1});
    }

    MeshRenderer& Solid(const std::string& name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 scale) {
        GameObject& object = runtime->GetScene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        object.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* meshRenderer = object.AddComponent<MeshRenderer>();
        meshRenderer->SetSharedMaterials({std::move(material)});
        return *meshRenderer;
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime->Frame(1.0f / 60.0f);
        frame = renderer->ReadFrame();
    }
    // The drawn colour where a world point appears.
    Pixel At(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const glm::ivec2 size = renderer->DrawableSize();
        const int x = std::clamp(static_cast<int>(screen.x), 0, size.x - 1);
        const int row = std::clamp(size.y - 1 - static_cast<int>(screen.y), 0, size.y - 1);
        const size_t at = (static_cast<size_t>(row) * size.x + x) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
};

TEST_P(GlScene, ALitBoxShowsItsColourAndTurnsGreyAsStone) {
    Draw();
    const Pixel lit = At({0, 2, 0});
    EXPECT_GT(lit.r, 120);
    EXPECT_GT(lit.r, lit.g * 3);
    EXPECT_GT(lit.r, lit.b * 3);

    // The stone look: the renderer's slot swapped to a grey material.
    box->SetSharedMaterials({Colored("Stone", {0.62f, 0.62f, 0.62f, 1.0f})});
    Draw();
    const Pixel stone = At({0, 2, 0});
    EXPECT_LT(stone.Chroma(), 12);
    EXPECT_GT(stone.Luminance(), 60);
}

TEST_P(GlScene, ARuntimeMadeLaterDrawsNothingIntoThisOne) {
    // A headless race beside the windowed game: its runtime is the current one from now on.
    Runtime other;
    GameObject& eye = other.GetScene().CreateObject("OtherCamera");
    eye.GetTransform().SetPosition({0, -50, 0});
    auto* elsewhere = eye.AddComponent<Camera>();
    elsewhere->isMain = true;
    GameObject& sun = other.GetScene().CreateObject("OtherSun");
    sun.AddComponent<DirectionalLight>()->intensity = 0.0f;
    Draw();
    const Pixel lit = At({0, 2, 0});
    EXPECT_GT(lit.r, 120);
    EXPECT_GT(lit.r, lit.g * 3);
}

TEST_P(GlScene, TheGroundIsDarkerWhereTheBoxBlocksTheSun) {
    Draw();
    // The sun travels towards +z and down at 60 degrees: the shadow falls on the +z side of the box.
    const Pixel shadowed = At({0, 0, 1.3f});
    const Pixel lit = At({0, 0, -1.3f});
    EXPECT_LT(shadowed.Luminance(), lit.Luminance() * 8 / 10);
    // Never black: the ambient light fills the shadow.
    EXPECT_GT(shadowed.Luminance(), 30);
}

TEST_P(GlScene, RenderersOfOneMeshAndMaterialAreOneDrawCall) {
    Solid("Second", MeshBuilder::Primitive(PrimitiveType::Cube), red, {3, 1.5f, 0}, {1, 1, 1});
    Solid("Third", MeshBuilder::Primitive(PrimitiveType::Cube), red, {-3, 1.5f, 0}, {1, 1, 1});
    Draw();
    // One batch for the ground, one for the three boxes; in the shadow pass and the main pass each.
    EXPECT_EQ(renderer->LastFrame().opaqueBatches, 2u);
    EXPECT_EQ(renderer->LastFrame().sceneDrawCalls, 4);
    MeshRenderer& odd =
        Solid("Odd", MeshBuilder::Primitive(PrimitiveType::Cube), red, {0, 1.5f, 3}, {1, 1, 1});
    odd.SetSharedMaterials({Colored("Blue", {0.1f, 0.2f, 0.9f, 1.0f})});
    Draw();
    EXPECT_EQ(renderer->LastFrame().opaqueBatches, 3u);
    EXPECT_EQ(renderer->LastFrame().sceneDrawCalls, 6);
}

TEST_P(GlScene, NothingIsUploadedAgainThatDidNotChange) {
    auto fan = std::make_shared<Mesh>("Fan");
    const std::vector<glm::vec3> rim = {{-1, 0, 3}, {0, 0, 4}, {1, 0, 3}};
    MeshBuilder::Fan(*fan, {0, 0.1f, 2}, rim);
    Solid("Fan", fan, pale, {0, 0.05f, 0}, {1, 1, 1});
    Draw(2);
    const int64_t settled = renderer->LastFrame().meshUploads;
    Draw(3);
    EXPECT_EQ(renderer->LastFrame().meshUploads, settled);
    // Refilled with the same data it is not sent again; with other normals it is, once.
    MeshBuilder::Fan(*fan, {0, 0.1f, 2}, rim);
    Draw();
    EXPECT_EQ(renderer->LastFrame().meshUploads, settled);
    MeshBuilder::Fan(*fan, {0, 0.1f, 2}, rim, {0, 0.6f, 0.8f});
    Draw();
    EXPECT_EQ(renderer->LastFrame().meshUploads, settled + 1);
}

TEST_P(GlScene, ATranslucentSurfaceBlendsWithWhatLiesBehind) {
    Draw();
    const Pixel before = At({-3, 0, -3});
    auto quad = MeshBuilder::Primitive(PrimitiveType::Quad);
    MeshRenderer& cone =
        Solid("Cone", quad, Colored("Cone", {0.0f, 0.0f, 1.0f, 0.5f}, "Unlit"), {-3, 0.2f, -3}, {4, 4, 1});
    cone.GetTransform().SetEulerAngles({90, 0, 0});
    Draw();
    const Pixel blended = At({-3, 0, -3});
    EXPECT_EQ(renderer->LastFrame().translucentSurfaces, 1u);
    EXPECT_GT(blended.b, blended.r + 60);
    // Half of the pale ground still shows through.
    EXPECT_GT(blended.r, before.r / 4);
    EXPECT_LT(blended.r, before.r * 3 / 4);
}

TEST_P(GlScene, ParticlesAreDrawnFacingTheCamera) {
    ground->SetSharedMaterials({Colored("Dark", {0.05f, 0.05f, 0.05f, 1.0f})});
    GameObject& burst = runtime->GetScene().CreateObject("Burst");
    burst.GetTransform().SetPosition({2, 1, 2});
    auto* effect = burst.AddComponent<ParticleSystem>();
    effect->isPlayingOnActivate = false;
    effect->rateOverTime = 0.0f;
    effect->startSpeed = 0.0f;
    effect->startSize = 1.0f;
    effect->startLifetime = 10.0f;
    burst.AddComponent<ParticleSystemRenderer>()->SetSharedMaterials(
        {Colored("Flake", {1, 1, 1, 1}, "Particle")});
    Draw();
    EXPECT_LT(At({2, 1, 2}).Luminance(), 40);
    effect->Emit(5);
    Draw();
    EXPECT_GT(At({2, 1, 2}).Luminance(), 200);
}

TEST_P(GlScene, DebugLinesShowWhileGizmosAreOn) {
    auto drawLine = [] { DebugDraw::Line({-10, 0.5f, -2}, {10, 0.5f, -2}, kDebugYellow); };
    drawLine();
    Draw();
    const Pixel on = At({0, 0.5f, -2});
    EXPECT_GT(on.r, 200);
    EXPECT_GT(on.g, 200);
    EXPECT_LT(on.b, 80);

    DebugDraw::Current()->SetGizmosEnabled(false);
    drawLine();
    Draw();
    EXPECT_GT(At({0, 0.5f, -2}).b, 150);
}

INSTANTIATE_TEST_SUITE_P(BothApis, GlScene, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Core33 ? std::string("OpenGl33Core")
                                                                : std::string("OpenGlEs30");
                         });

}  // namespace
}  // namespace engine
