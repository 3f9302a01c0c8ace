// Pieces: one template placed many times, each instance giving the template's declared parameters and
// overriding fields deep inside its copy, so a level shows only what differs from the piece.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"
#include "engine/testing/harness.h"
#include "scratch_assets.h"

namespace engine {
namespace {

// Loads scenes that place one small piece, a Runner with a painted Body and an inactive Crown, and
// checks what each instance ends up with. Runner and Paint exist for these tests; their Reflect
// methods tie the JSON keys of the piece and the overrides to the fields read back here. The
// fixture registers both and writes the piece to a scratch folder before a test loads anything.
// Good instances are checked by their fields and bad ones by the error they log, while the last
// test loads one scene three times in one runtime.
struct Pace {
    float min = 0.0f;
    float max = 0.0f;
    void Reflect(FieldVisitor& visitor) {
        visitor.Field("min", min);
        visitor.Field("max", max);
    }
};

// Has a field of each kind an override or parameter has to reach: a plain number, a nested record,
// a list and a reference to another object.
class Runner : public Component {
    ENGINE_COMPONENT("Runner")
public:
    // Differs from the piece's stride of 2, so a test can tell the component's own default from
    // the value the piece gives.
    float speed = 1.0f;
    Pace pace;
    std::vector<std::string> materials;
    Handle<GameObject> crown;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("speed", speed);
        visitor.Field("pace", pace);
        visitor.Field("materials", materials);
        visitor.Field("crown", crown);
    }
};

// The piece puts two of these on Body, the first with a material and the second with none, so that
// overrides have to pick one by index.
class Paint : public Component {
    ENGINE_COMPONENT("Paint")
public:
    std::vector<std::string> materials;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("materials", materials); }
};

// A value such as "$stride" stands for the parameter of that name. The crown path starts with the
// piece's own root name, Runner, although instances are named otherwise, so it has to be resolved
// inside each copy.
constexpr const char* kPiece = R"({"parameters": {"colour": "red", "stride": 2},
  "objects": [{"name": "Runner", "tag": "AI",
    "components": [{"type": "Runner", "speed": "$stride", "pace": {"min": 1, "max": 2},
                    "materials": ["$colour", "skin"], "crown": "Runner/Body/Crown"}],
    "children": [{"name": "Body", "position": [0, 1, 0],
                  "components": [{"type": "Paint", "materials": ["$colour"]}, {"type": "Paint"}],
                  "children": [{"name": "Crown", "active": false}]}]}]})";

class TemplateOverridesTest : public ::testing::Test {
protected:
    // Declared before the harness because members are built in this order and the harness takes
    // the scratch folder's root.
    ScratchAssets assets;
    Harness harness{1, assets.Root()};

    // The piece names both component types and the tag AI, so all three are made known here, ahead
    // of the first load.
    TemplateOverridesTest() {
        harness.Components().Register<Runner>();
        harness.Components().Register<Paint>();
        harness.GetRuntime().Project().AddTag("AI");
        assets.Write("pieces/runner.json", kPiece);
    }
    Runner& RunnerOf(std::string_view path) {
        GameObject* object = harness.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<Runner>();
    }
    // The index counts only the Paint components on Body, from zero, just as Paint[1] does in an
    // override key.
    std::vector<std::string> BodyPaint(std::string_view path, size_t index) {
        GameObject* body = harness.GetScene().Find(std::string(path) + "/Body");
        EXPECT_NE(body, nullptr) << path;
        return body->GetComponents<Paint>().at(index)->materials;
    }
};

// Override keys read as object path, colon, component: ":Runner" has an empty path and means the
// root, "Body:Paint[1]" is the second Paint on Body, and "Body" without a colon sets the object's
// own fields.
TEST_F(TemplateOverridesTest, EachInstanceGivesItsOwnColourAndTuningWhileTheRestComesFromThePiece) {
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [
      {"template": "pieces/runner.json", "name": "Plain"},
      {"template": "pieces/runner.json", "name": "Blue", "position": [3, 0, 0],
       "parameters": {"colour": "blue"},
       "overrides": {":Runner": {"speed": 7.5, "pace": {"max": 4}},
                     "Body": {"position": [0, 2, 0]},
                     "Body:Paint[1]": {"materials": ["gold"]},
                     "Body/Crown": {"active": true}}}]})",
                                      "scenes/main.json"));
    // The defaults where an instance says nothing.
    Runner& plain = RunnerOf("Plain");
    // No override here, so the speed is the default stride of 2 put in place of "$stride".
    EXPECT_EQ(plain.speed, 2.0f);
    EXPECT_EQ(plain.materials, (std::vector<std::string>{"red", "skin"}));
    EXPECT_EQ(BodyPaint("Plain", 0), std::vector<std::string>{"red"});
    EXPECT_FALSE(harness.GetScene().Find("Plain/Body/Crown")->ActiveSelf());

    // One colour reaches every place that names it; a record merges key by key.
    Runner& blue = RunnerOf("Blue");
    EXPECT_EQ(blue.speed, 7.5f);
    EXPECT_EQ(blue.pace.min, 1.0f);
    // The override gives only max, so pace goes from {1, 2} to {1, 4}; replacing the whole record
    // would have lost the min of 1 checked above.
    EXPECT_EQ(blue.pace.max, 4.0f);
    EXPECT_EQ(blue.materials, (std::vector<std::string>{"blue", "skin"}));
    EXPECT_EQ(BodyPaint("Blue", 0), std::vector<std::string>{"blue"});
    // The second Paint has no materials in the piece, so an override can also add a field the
    // piece leaves out.
    EXPECT_EQ(BodyPaint("Blue", 1), std::vector<std::string>{"gold"});
    EXPECT_EQ(harness.GetScene().Find("Blue/Body")->GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_TRUE(harness.GetScene().Find("Blue/Body/Crown")->ActiveSelf());
    EXPECT_EQ(harness.GetScene().Find("Blue")->Tag(), "AI");

    // References inside the piece point into each instance's own copy.
    EXPECT_EQ(blue.crown.Get(), harness.GetScene().Find("Blue/Body/Crown"));
    EXPECT_EQ(plain.crown.Get(), harness.GetScene().Find("Plain/Body/Crown"));
}

TEST_F(TemplateOverridesTest, NullGivesAFieldBackItsDefaultAndCodePlacesThePieceWithItsDefaults) {
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [{"template": "pieces/runner.json", "name": "R",
       "overrides": {":Runner": {"speed": null}}}]})",
                                      "scenes/main.json"));
    // Null removes the piece's value rather than writing a zero: the speed is neither 0 nor the
    // stride of 2 but the 1 that Runner starts with.
    EXPECT_EQ(RunnerOf("R").speed, 1.0f);

    // Placed after R from the same piece in the same runtime, so a speed of 2 also shows that R's
    // null stayed with R.
    GameObject* placed = harness.GetRuntime().Instantiate(TemplateRef{"pieces/runner.json"});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Runner>()->materials, (std::vector<std::string>{"red", "skin"}));
    EXPECT_EQ(placed->GetComponent<Runner>()->speed, 2.0f);
}

// One faulty instance and the message it must give. The keys are pasted into the instance's JSON
// right after its name and a comma, so they must be complete members with no comma at either end.
// The error is the part after the prefix shared by all cases.
struct BadInstance {
    const char* what;
    std::string keys;  // added to the instance
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInstance; failures then show the short description instead of raw bytes.
void PrintTo(const BadInstance& bad, std::ostream* out) { *out << bad.what; }

// Takes its parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class BadInstanceTest : public TemplateOverridesTest, public ::testing::WithParamInterface<BadInstance> {};

TEST_P(BadInstanceTest, IsRefusedWithOneLineNamingTheInstance) {
    LogCapture log;
    EXPECT_FALSE(harness.LoadSceneText(
        R"({"objects": [{"template": "pieces/runner.json", "name": "R", )" + GetParam().keys + "}]}",
        "scenes/main.json"));
    // Comparing the whole list checks the wording and also that nothing else was logged as an
    // error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"scenes/main.json: object 'R': template "
                                                     "'pieces/runner.json': " + GetParam().error});
    // One bad instance refuses the whole scene, and no half-built object may be left behind.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
}

// Each case breaks one rule. Body has two Paint components, numbered 0 and 1, so Paint[2] is the
// first index past the end; "Legs:Paint" fails on its object before any component matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInstanceTest,
    ::testing::Values(
        BadInstance{"an undeclared parameter", R"("parameters": {"color": "blue"})",
                    "the template has no parameter 'color' (it has: colour, stride)"},
        BadInstance{"parameters not a record", R"("parameters": ["blue"])",
                    "\"parameters\" must be a record of names and values"},
        BadInstance{"overrides not a record", R"("overrides": [1])",
                    "\"overrides\" must be a record of object paths and the fields to change"},
        BadInstance{"a missing object", R"("overrides": {"Legs:Paint": {"materials": []}})",
                    "override 'Legs:Paint': the template has no object 'Legs' (paths start below the "
                    "template's root; \"\" is the root)"},
        BadInstance{"a missing component", R"("overrides": {"Body:Paint[2]": {"materials": []}})",
                    "override 'Body:Paint[2]': 'Body' has no component Paint[2]"},
        BadInstance{"an object field that is not a key", R"("overrides": {"Body": {"components": []}})",
                    "override 'Body': an object's override sets only tag, layer, active, position, "
                    "rotation and scale, not 'components'"},
        BadInstance{"a changed type", R"("overrides": {":Runner": {"type": "Paint"}})",
                    "override ':Runner': a component's \"type\" cannot be overridden"},
        BadInstance{"a value that is no record", R"("overrides": {":Runner": 3})",
                    "override ':Runner': expected a record of the fields to change"}));

// The override is a proper record naming a real component, so its shape is accepted and the fault
// shows up when speed is read. The message therefore names the object Runner, as the piece calls
// it, and not the instance R.
TEST_F(TemplateOverridesTest, AnOverriddenFieldOfTheWrongKindIsNamedInThePiece) {
    LogCapture log;
    EXPECT_FALSE(harness.LoadSceneText(R"({"objects": [{"template": "pieces/runner.json", "name": "R",
       "overrides": {":Runner": {"speed": "fast"}}}]})",
                                       "scenes/main.json"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("object 'Runner': component 'Runner': field 'speed'"), std::string::npos)
        << log.Errors()[0];
}

// A runtime makes each instance's copy once and keeps it with the template: instances that differ only in
// their overrides or parameters must each get their own copy, on every load, until the templates are
// forgotten and read again.
TEST(TemplateCopiesTest, EachDifferentInstanceKeepsItsOwnCopyAcrossLoadsUntilTheTemplatesAreForgotten) {
    ScratchAssets assets;
    Harness harness{1, assets.Root()};
    harness.Components().Register<Runner>();
    harness.Components().Register<Paint>();
    harness.GetRuntime().Project().AddTag("AI");
    assets.Write("pieces/runner.json", kPiece);
    // Quick and Slow differ only in an override's value and Strider only in a parameter, while
    // Blue has Quick's override with another colour. Copies mixed up between any of them would
    // show in the speed or the colour.
    assets.Write("scenes/field.json", R"({"objects": [
      {"template": "pieces/runner.json", "name": "Plain"},
      {"template": "pieces/runner.json", "name": "Quick", "overrides": {":Runner": {"speed": 5}}},
      {"template": "pieces/runner.json", "name": "Slow", "overrides": {":Runner": {"speed": 0.5}}},
      {"template": "pieces/runner.json", "name": "Strider", "parameters": {"stride": 3}},
      {"template": "pieces/runner.json", "name": "Blue", "parameters": {"colour": "blue"},
       "overrides": {":Runner": {"speed": 5}}}]})");
    struct Expected {
        const char* name;
        float speed;
        const char* colour;
    };
    const std::vector<Expected> expected{
        {"Plain", 2.0f, "red"}, {"Quick", 5.0f, "red"}, {"Slow", 0.5f, "red"},
        {"Strider", 3.0f, "red"}, {"Blue", 5.0f, "blue"},
    };
    Runtime& runtime = harness.GetRuntime();
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        if (load == 2) {
            // A designer changes the piece's default colour; a live reload forgets the old copies.
            std::string edited = kPiece;
            // Five characters are replaced because the quotes count as part of "red". It occurs
            // once in the piece, as the default of the colour parameter.
            edited.replace(edited.find("\"red\""), 5, "\"green\"");
            assets.Write("pieces/runner.json", edited);
            runtime.ForgetTemplates();
        }
        // The same runtime is reset instead of being replaced, since the copies are kept by the
        // runtime; with a new one, the second load would be just another first load.
        runtime.Reset(1);
        ASSERT_TRUE(runtime.LoadScene(assets.Root() / "scenes/field.json"));
        for (const Expected& instance : expected) {
            SCOPED_TRACE(instance.name);
            GameObject* object = runtime.GetScene().Find(instance.name);
            ASSERT_NE(object, nullptr);
            const Runner& runner = *object->GetComponent<Runner>();
            EXPECT_EQ(runner.speed, instance.speed);
            // Red in the table means the piece's default, which is green by the last load. Blue
            // gives its own colour, so the edit does not reach it.
            const std::string colour =
                load == 2 && std::string(instance.colour) == "red" ? "green" : instance.colour;
            EXPECT_EQ(runner.materials, (std::vector<std::string>{colour, "skin"}));
        }
    }
}

}  // namespace
}  // namespace engine
