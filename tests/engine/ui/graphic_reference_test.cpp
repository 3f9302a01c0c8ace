// Handle<Graphic> fields take images and texts alike, and the exact form picks one of several.

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "tests/engine/core/reference_stages.h"

namespace engine {
namespace {

// Loads a scene in which Badge carries an Image, a Text, another Image and a holder of
// Handle<Graphic> fields, then checks which component each reference string became. Reflect gives
// the fields to the visitor under the keys the JSON uses, so a key and its field name have to
// change together. The checks run as a callback on the canvas they are given and look everything
// up from there.
class GraphicHolder : public Component {
    ENGINE_COMPONENT("TestGraphicHolder")
public:
    Handle<Graphic> icon;
    Handle<Graphic> label;
    std::vector<Handle<Graphic>> all;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("icon", icon);
        visitor.Field("label", label);
        visitor.Field("all", all);
    }
};

TEST(GraphicReference, ABaseHandleNamesEachGraphicOfAPanel) {
    Harness harness;
    RegisterUiComponents(harness.Components());
    harness.Components().Register<GraphicHolder>();
    const char* scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"name": "Badge", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "Text", "text": "3"}, {"type": "Image"},
        {"type": "TestGraphicHolder", "icon": "Canvas/Badge", "label": "Canvas/Badge:Graphic[1]",
         "all": ["Canvas/Badge:Image[1]", "Canvas/Badge:Text", null]}]}]}]})";
    CheckAfterLoadRoundTripAndClone(harness, scene, "Canvas", [](GameObject& canvas) {
        Transform* badgeTransform = canvas.GetTransform().Find("Badge");
        ASSERT_NE(badgeTransform, nullptr);
        GameObject& badge = badgeTransform->GetGameObject();
        const auto* holder = badge.GetComponent<GraphicHolder>();
        ASSERT_NE(holder, nullptr);
        const std::vector<Image*> images = badge.GetComponents<Image>();
        ASSERT_EQ(images.size(), 2u);
        // A bare path gives Badge's first graphic, the Image listed before the Text.
        EXPECT_EQ(holder->icon.Get(), images[0]);
        // Graphic[1] counts images and texts together from zero, so index 1 is the Text.
        EXPECT_EQ(holder->label.Get(), badge.GetComponent<Text>());
        ASSERT_EQ(holder->all.size(), 3u);
        // Image[1] counts images alone and passes over the Text between them.
        EXPECT_EQ(holder->all[0].Get(), images[1]);
        EXPECT_EQ(holder->all[1].Get(), badge.GetComponent<Text>());
        // The null entry keeps its place as an empty handle.
        EXPECT_FALSE(holder->all[2]);
    });
}

}  // namespace
}  // namespace engine
