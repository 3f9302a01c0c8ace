// Handle<Renderer> fields take any renderer, and the exact form picks one of several on an object.

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/core/reference_stages.h"

namespace engine {
namespace {

// Checks that a field typed as a handle to the base renderer class can be filled from scene text
// with either concrete renderer. A test component reflects two single handles and a list, and the
// test loads an object that carries both renderers next to that component. The checks sit in a
// lambda given to CheckAfterLoadRoundTripAndClone, so they compare against the object they are
// handed, not one captured from outside.
class RendererHolder : public Component {
    ENGINE_COMPONENT("TestRendererHolder")
public:
    Handle<Renderer> first;
    Handle<Renderer> second;
    std::vector<Handle<Renderer>> all;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("first", first);
        visitor.Field("second", second);
        visitor.Field("all", all);
    }
};

TEST(RendererReference, ABaseHandleNamesEachRendererOfAnObject) {
    Harness harness;
    RegisterRenderComponents(harness.Components());
    harness.Components().Register<RendererHolder>();
    // The expectations depend on the component order here: a bare "Watcher" gives the first
    // renderer, and the index in "Renderer[1]" counts from zero, so it gives the second.
    const char* scene = R"({"objects": [{"name": "Watcher", "components": [
        {"type": "MeshFilter", "mesh": "Sphere"},
        {"type": "MeshRenderer", "materials": ["stone"]},
        {"type": "SkinnedMeshRenderer", "mesh": "Quad"},
        {"type": "TestRendererHolder", "first": "Watcher", "second": "Watcher:Renderer[1]",
         "all": ["Watcher:SkinnedMeshRenderer", "Watcher:MeshRenderer"]}]}]})";
    CheckAfterLoadRoundTripAndClone(harness, scene, "Watcher", [](GameObject& watcher) {
        const auto* holder = watcher.GetComponent<RendererHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(watcher.GetComponents<Renderer>().size(), 2u);
        EXPECT_EQ(holder->first.Get(), watcher.GetComponent<MeshRenderer>());
        EXPECT_EQ(holder->second.Get(), watcher.GetComponent<SkinnedMeshRenderer>());
        ASSERT_EQ(holder->all.size(), 2u);
        EXPECT_EQ(holder->all[0].Get(), watcher.GetComponent<SkinnedMeshRenderer>());
        EXPECT_EQ(holder->all[1].Get(), watcher.GetComponent<MeshRenderer>());
    });
}

}  // namespace
}  // namespace engine
