// Scene files: loading every field kind, round trips, cloning with reference remapping, templates,
// reloads, and one clear error line for each kind of bad file.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/field_rows.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

// Loads scene text or files into a harness and checks the live objects, the saved JSON and the
// logged errors against expected values. One component reflects a field of each supported kind and
// another serves as the goal of its references and events, so a single sample scene feeds the
// loading, saving, cloning, reloading and inspecting tests. Bad input goes through a table in
// which each row must give one exact error line and leave no object behind. The remaining tests
// cover the limits of float values and files on disk. Component types, the layer and the tag must
// be set up before a scene that names them is loaded.
enum class Mood : int32_t { Calm = 0, Angry = 1 };

// A plain record and not a component: its Reflect() overrides nothing and is reached through the
// field that holds it. Its fields get compound paths such as tuning.max or stages[1].max.
struct Tuning {
    float min = 0.0f;
    float max = 1.0f;
    void Reflect(FieldVisitor& visitor) {
        visitor.Field("min", min);
        visitor.Field("max", max);
    }
};

// What references and events of the sample scene point at. Hit shows that a call arrived, and
// SetValue gives the table an operation with a float argument to overflow.
class Target : public Component {
    ENGINE_COMPONENT("Target")
public:
    int32_t hits = 0;
    float lastValue = 0.0f;
    Target() {
        RegisterOperation("Hit", [this] { ++hits; });
        RegisterOperation("SetValue", [this](float value) { lastValue = value; });
    }
};

// The defaults differ from the values in kScene, so a field the loader skipped would fail its
// check instead of passing by luck.
class Everything : public Component {
    ENGINE_COMPONENT("Everything")
public:
    bool isOn = false;
    int32_t count = 3;
    float speed = 1.5f;
    std::string label = "none";
    glm::vec2 size{1, 1};
    glm::vec3 offset{0, 0, 0};
    glm::vec4 colour{1, 1, 1, 1};
    // glm takes w first here, so this is the identity; in scene files w comes last, as in [0, 0,
    // 0, 1].
    glm::quat turn{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    // References come in three sorts: to an object, to its transform and to a component of a given
    // type. All are written as paths, and the type of the field decides what is looked up there.
    Handle<GameObject> friendObject;
    Handle<Transform> anchor;
    Handle<Target> target;
    std::vector<Handle<GameObject>> crowd;
    std::vector<float> weights;
    Tuning tuning;
    std::vector<Tuning> stages;
    SceneEvent onPoke;
    TemplateRef level;

    // The one list of names that loading, saving and inspecting all go through; a member left out
    // here would be missing from each of them.
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("isOn", isOn);
        visitor.Field("count", count);
        visitor.Field("speed", speed);
        visitor.Field("label", label);
        visitor.Field("size", size);
        visitor.Field("offset", offset);
        visitor.Field("colour", colour);
        visitor.Field("turn", turn);
        visitor.Field("mood", mood);
        // The key differs from the member's name because friend is a C++ keyword.
        visitor.Field("friend", friendObject);
        visitor.Field("anchor", anchor);
        visitor.Field("target", target);
        visitor.Field("crowd", crowd);
        visitor.Field("weights", weights);
        visitor.Field("tuning", tuning);
        visitor.Field("stages", stages);
        visitor.Field("onPoke", onPoke);
        visitor.Field("level", level);
    }
};

// Root refers to "Other", which stands further down, so loading has to cope with references to
// objects that come later in the file. Three numbers for a rotation are angles in degrees. The
// list "crowd" ends in a null on purpose, and each entry of "stages" leaves out one of its two
// fields.
const char* kScene = R"({
  "objects": [
    { "name": "Root", "tag": "Player", "layer": "Platform", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Everything", "isOn": true, "count": 7, "speed": 2.25, "label": "hello",
                        "size": [2, 3], "offset": [4, 5, 6], "colour": "#FF800040", "turn": [0, 180, 0],
                        "mood": 1, "friend": "Root/Child", "anchor": "Other", "target": "Other",
                        "crowd": ["Root", "Other", null], "weights": [0.5, 0.25],
                        "tuning": { "min": 2, "max": 4 }, "stages": [ { "min": 1 }, { "max": 9 } ],
                        "onPoke": [ { "target": "Other", "component": "Target", "operation": "Hit" } ],
                        "level": "levels/one.json" } ],
      "children": [ { "name": "Child", "active": false } ] },
    { "name": "Other", "components": [ { "type": "Target" } ] }
  ]
})";

class SceneFileTest : public ::testing::Test {
protected:
    Harness harness;
    void SetUp() override {
        harness.Components().Register<Everything>();
        harness.Components().Register<Target>();
        // Layers are named in project settings, not in the scene; an undefined name is a load
        // error. The number 9 is what the loading test expects to get back for "Platform".
        harness.GetRuntime().Project().SetLayerName(9, "Platform");
        harness.GetRuntime().Project().AddTag("Player");
    }
    // Looks the component up afresh on every call, so it is still right after a reload has
    // replaced the objects; a pointer kept from before would not be.
    Everything* Root() { return harness.Find<Everything>("Root"); }
};

TEST_F(SceneFileTest, LoadsEveryFieldKind) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Everything* e = Root();
    ASSERT_NE(e, nullptr);
    GameObject& root = e->GetGameObject();
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 9);
    EXPECT_EQ(root.GetTransform().Position(), glm::vec3(1, 2, 3));
    // Compared with a tolerance, since the angle is stored as a rotation and worked back out of
    // it.
    EXPECT_NEAR(root.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(e->isOn);
    EXPECT_EQ(e->count, 7);
    EXPECT_EQ(e->speed, 2.25f);
    EXPECT_EQ(e->label, "hello");
    EXPECT_EQ(e->size, glm::vec2(2, 3));
    EXPECT_EQ(e->offset, glm::vec3(4, 5, 6));
    // The colour #FF800040 reads as red, green, blue, alpha: 0x80 is 128 and 0x40 is 64, each
    // divided by 255.
    EXPECT_NEAR(e->colour.y, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(e->colour.w, 64.0f / 255.0f, 1e-6f);
    // A half turn about y sends forward to z = -1, so z + 1 must be close to 0. Checking the
    // turned vector avoids the question of sign, as a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(std::abs((e->turn * kForward).z + 1.0f), 0.0f, 1e-5f);
    EXPECT_EQ(e->mood, Mood::Angry);
    GameObject* other = harness.GetScene().Find("Other");
    EXPECT_EQ(e->friendObject.Get(), harness.GetScene().Find("Root/Child"));
    // The child is inactive in the file, and both the reference and the path lookup still reach
    // it.
    EXPECT_FALSE(e->friendObject->ActiveSelf());
    EXPECT_EQ(e->anchor.Get(), &other->GetTransform());
    // The file says just "Other" for both anchor and target; the field's type picks the transform
    // in one case and the Target component in the other.
    EXPECT_EQ(e->target.Get(), other->GetComponent<Target>());
    ASSERT_EQ(e->crowd.size(), 3u);
    EXPECT_EQ(e->crowd[0].Get(), &root);
    // A null entry stays in the list as an empty handle, which keeps the places of the others and
    // the size at 3.
    EXPECT_FALSE(e->crowd[2]);
    EXPECT_EQ(e->weights, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(e->tuning.min, 2.0f);
    ASSERT_EQ(e->stages.size(), 2u);
    EXPECT_EQ(e->stages[0].min, 1.0f);
    EXPECT_EQ(e->stages[0].max, 1.0f);  // default kept where the file is silent
    EXPECT_EQ(e->stages[1].max, 9.0f);
    // A template reference is stored as a path. The load succeeds although this test writes no
    // such file.
    EXPECT_EQ(e->level.file, "levels/one.json");
    // Raising the event shows that the call was really bound to Other's component and not merely
    // read: hits goes from 0 to 1.
    e->onPoke.Invoke();
    EXPECT_EQ(other->GetComponent<Target>()->hits, 1);
}

TEST_F(SceneFileTest, SavedDocumentLoadsBackToTheSameDocument) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    const nlohmann::json saved = SceneFile::Save(harness.GetScene().Roots());
    harness.GetScene().DestroyAll();
    // Runs a frame after destroying everything, so that the roots saved below are those of the
    // second load alone.
    harness.Advance();
    ASSERT_TRUE(SceneFile::LoadDocument(harness.GetRuntime(), saved, "saved").has_value());
    // Two saved documents are compared, not kScene itself, because a save writes rotations as four
    // numbers where the sample has three angles.
    EXPECT_EQ(SceneFile::Save(harness.GetScene().Roots()), saved);
    Everything* e = Root();
    ASSERT_NE(e, nullptr);
    // Equal documents do not prove that live handles are bound, so two references are followed to
    // the new objects as well.
    EXPECT_EQ(e->friendObject.Get(), harness.GetScene().Find("Root/Child"));
    EXPECT_EQ(e->target.Get(), harness.Find<Target>("Other"));
}

TEST_F(SceneFileTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Everything* original = Root();
    original->speed = 9.0f;  // a live change is copied too
    // The copy is taken from the live object and not from its file, hence the changed speed of 9
    // below.
    GameObject* copy = harness.GetRuntime().Clone(original->GetGameObject());
    ASSERT_NE(copy, nullptr);
    Everything* cloned = copy->GetComponent<Everything>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    EXPECT_EQ(cloned->speed, 9.0f);
    // Inside the copied tree: the copy's own child and itself.
    EXPECT_EQ(cloned->friendObject.Get(), &copy->GetTransform().Child(0)->GetGameObject());
    EXPECT_NE(cloned->friendObject.Get(), original->friendObject.Get());
    // The first entry of crowd is Root itself, so in the copy it must name the copy.
    EXPECT_EQ(cloned->crowd[0].Get(), copy);
    // Outside it: the very same objects.
    EXPECT_EQ(cloned->target.Get(), original->target.Get());
    EXPECT_EQ(cloned->crowd[1].Get(), original->crowd[1].Get());
    // Targets of event calls follow the same rule as references: Other lies outside the copied
    // tree, so the call keeps it.
    ASSERT_EQ(cloned->onPoke.Calls().size(), 1u);
    EXPECT_EQ(cloned->onPoke.Calls()[0].target.Get(), harness.GetScene().Find("Other"));
    EXPECT_EQ(copy->GetTransform().Position(), original->GetTransform().Position());
}

TEST_F(SceneFileTest, TemplatesPlaceFreshCopiesOfTheirAuthoredState) {
    const auto assets = harness.DataDirectory() / "assets";
    std::filesystem::create_directories(assets / "levels");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(assets / "levels" / "one.json")
        << R"({"objects": [{"name": "Level", "components": [{"type": "Everything", "speed": 4}],
              "children": [{"name": "Spawn", "position": [0, 0, 5]}]}]})";
    // A second harness is needed because the assets folder is given at construction. It has its
    // own component registry, so Everything is registered again; Target is not, since this
    // template does not use it.
    Harness local(1, assets);
    local.Components().Register<Everything>();
    GameObject* first = local.GetRuntime().Instantiate(TemplateRef{"levels/one.json"});
    ASSERT_NE(first, nullptr);
    // Spoils the first copy. The second must still come out with the 4 from the file, which shows
    // that copies do not share state with the template.
    first->GetComponent<Everything>()->speed = 100.0f;
    GameObject* second =
        local.GetRuntime().Instantiate(TemplateRef{"levels/one.json"}, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Everything>()->speed, 4.0f);
    // The child sits at (0, 0, 5) under a parent placed at (10, 0, 0) without rotation, which
    // gives (10, 0, 5).
    EXPECT_EQ(second->GetTransform().Find("Spawn")->Position(), glm::vec3(10, 0, 5));
    LogCapture log;
    // A missing template yields null and one error line; callers have to check the result.
    EXPECT_EQ(local.GetRuntime().Instantiate(TemplateRef{"levels/missing.json"}), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SceneFileTest, ReloadDestroysEverythingAndLoadsTheFirstSceneAgain) {
    const auto file = harness.DataDirectory() / "scene.json";
    std::ofstream(file) << kScene;
    ASSERT_TRUE(harness.LoadScene(file));
    // A handle and not a pointer, because it can be asked after the reload whether its object
    // still exists.
    Handle<Everything> before(Root());
    before->speed = 50.0f;
    // Not part of the file, so it must be gone after the reload.
    harness.GetScene().CreateObject("Extra");
    harness.GetRuntime().RequestSceneReload();
    EXPECT_TRUE(before);  // nothing happens until the end of the frame
    // The request is carried out at the end of this frame: old objects die and the file is loaded
    // again.
    harness.Advance();
    EXPECT_FALSE(before);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->speed, 2.25f);
    EXPECT_EQ(harness.GetScene().Find("Extra"), nullptr);
    // Root, its Child and Other; neither Extra nor a second set of the old objects is left.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 3u);
}

// One row of the table: a label, the whole text of the file and the whole error line it must
// cause.
struct BadFile {
    const char* what;
    std::string text;
    std::string error;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadFile. It makes
// a failing row show its label instead of the raw contents.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.what;
}

// WithParamInterface adds GetParam() without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from SceneFileTest.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, FailsWithOneErrorLineAndLeavesNothingBehind) {
    // Stands for what was in the scene before the failed load; the clean-up must remove the
    // objects of the bad file and spare this one.
    harness.GetScene().CreateObject("AlreadyHere");
    LogCapture log;
    EXPECT_FALSE(harness.LoadSceneText(GetParam().text, "levels/bad.json"));
    // Comparing the full list means a second error line fails the row just as a wrong text does.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{GetParam().error});
    // A frame is run before counting, so that objects whose removal waits for the end of the frame
    // are not counted.
    harness.Advance();
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 1u);
}

// Puts the given components on a nested object, so that errors must show a full path, 'Root/Body'.
// Other is there to give references and event calls a valid goal.
std::string Wrap(const std::string& components) {
    return R"({"objects": [{"name": "Root", "children": [{"name": "Body", "components": [)" + components +
           R"(]}]}, {"name": "Other", "components": [{"type": "Target"}]}]})";
}

// An index inside the quotes is a list element, as in 'weights[1]'; one behind them is a part of a
// vector, as in 'offset'[1]. Component indexes start at 0, so Other:Target[1] fails with one
// Target present. The largest float is about 3.4028e38, so 3.5e38 is already refused, while 1e400
// is too large even for a double and fails in the JSON parser. Byte positions count from 1: the
// text {"objects": [ has 13 bytes, so its missing rest is reported at byte 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFileTest,
    ::testing::Values(
        BadFile{"unknown component", Wrap(R"({"type": "Nope"})"),
                "levels/bad.json: object 'Root/Body': unknown component type 'Nope'"},
        BadFile{"unknown field", Wrap(R"({"type": "Everything", "sped": 2})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': unknown field 'sped'"},
        BadFile{"unknown field in a record", Wrap(R"({"type": "Everything", "tuning": {"mid": 2}})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': unknown field 'tuning.mid'"},
        BadFile{
            "wrong type", Wrap(R"({"type": "Everything", "speed": "fast"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'speed': expected a number, "
            "got a text"},
        BadFile{"fraction for an integer", Wrap(R"({"type": "Everything", "count": 2.5})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'count': expected an "
                "integer, "
                "got a number"},
        BadFile{
            "wrong type in a list of records",
            Wrap(R"({"type": "Everything", "stages": [{}, {"max": true}]})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'stages[1].max': expected a "
            "number, got a flag"},
        BadFile{"broken reference", Wrap(R"({"type": "Everything", "friend": "Root/Nobody"})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'friend': broken "
                "reference: no "
                "object at path 'Root/Nobody'"},
        BadFile{
            "reference without the component", Wrap(R"({"type": "Everything", "target": "Root"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'target': broken reference: "
            "object 'Root' has no Target"},
        BadFile{
            "exact index past the end", Wrap(R"({"type": "Everything", "target": "Other:Target[1]"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'target': broken reference: "
            "object 'Other' has no Target[1] (it has 1)"},
        BadFile{
            "exact type that does not fit the field",
            Wrap(R"({"type": "Everything", "target": "Root/Body:Everything"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'target': broken reference: "
            "Everything does not fit a Target reference"},
        BadFile{
            "unknown type name", Wrap(R"({"type": "Everything", "target": "Other:Targt"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'target': broken reference: "
            "'Targt' is not a component type that fits a Target reference"},
        BadFile{
            "exact form for an object field", Wrap(R"({"type": "Everything", "friend": "Other:Target"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'friend': broken reference: "
            "Target does not fit an object reference"},
        BadFile{"exact form in a list of objects",
                Wrap(R"({"type": "Everything", "crowd": ["Root", "Other:Target"]})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'crowd[1]': broken "
                "reference: "
                "Target does not fit an object reference"},
        BadFile{
            "exact form for a transform field", Wrap(R"({"type": "Everything", "anchor": "Other:Target"})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'anchor': broken reference: "
            "Target does not fit a Transform reference"},
        BadFile{"malformed exact form", Wrap(R"({"type": "Everything", "target": "Other:Target[-1]"})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'target': malformed "
                "reference "
                "'Other:Target[-1]': expected \"path\", \"path:Type\" or \"path:Type[n]\""},
        BadFile{
            "event to a missing operation",
            Wrap(
                R"({"type": "Everything", "onPoke": [{"target": "Other", "component": "Target", "operation": "Kick"}]})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'onPoke[0]': Target has no "
            "operation 'Kick'"},
        BadFile{"unknown object key", R"({"objects": [{"name": "Root", "colour": 3}]})",
                "levels/bad.json: object 'Root': unknown key 'colour'"},
        BadFile{"undefined layer", R"({"objects": [{"name": "Root", "layer": "Lava"}]})",
                "levels/bad.json: object 'Root': layer 'Lava' is not defined in the project settings"},
        BadFile{"no objects list", R"({"things": []})",
                "levels/bad.json: unknown key 'things' at the top level"},
        BadFile{
            "malformed JSON", R"({"objects": [)",
            "levels/bad.json: malformed JSON at byte 14: syntax error while parsing value - unexpected end "
            "of input; expected '[', '{', or a literal"},
        // A double holds these but a float does not: they used to load as infinities and be saved as null.
        BadFile{
            "float past range", Wrap(R"({"type": "Everything", "speed": 1e39})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'speed' is 1e+39, outside "
            "the range of a float"},
        BadFile{"vector component past range", Wrap(R"({"type": "Everything", "offset": [0, -1e39, 0]})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'offset'[1] is -1e+39, "
                "outside the range of a float"},
        BadFile{"colour component past range", Wrap(R"({"type": "Everything", "colour": [1, 1, 4e38, 1]})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'colour'[2] is 4e+38, "
                "outside the range of a float"},
        BadFile{
            "Euler angle past range", Wrap(R"({"type": "Everything", "turn": [1e39, 0, 0]})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'turn'[0] is 1e+39, outside "
            "the range of a float"},
        BadFile{
            "quaternion of length 0", Wrap(R"({"type": "Everything", "turn": [0, 0, 0, 0]})"),
            "levels/bad.json: object 'Root/Body': component 'Everything': field 'turn' is a quaternion of "
            "length 0, which is no rotation"},
        BadFile{"float in a list past range", Wrap(R"({"type": "Everything", "weights": [0.5, 1e39]})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'weights[1]' is 1e+39, "
                "outside the range of a float"},
        BadFile{"float in a record past range", Wrap(R"({"type": "Everything", "tuning": {"max": -1e39}})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'tuning.max' is -1e+39, "
                "outside the range of a float"},
        BadFile{"event argument past range",
                Wrap(R"({"type": "Everything", "onPoke": [{"target": "Other", "component": "Target",
                       "operation": "SetValue", "argument": 1e39}]})"),
                "levels/bad.json: object 'Root/Body': component 'Everything': field 'onPoke[0]': operation "
                "'SetValue' of Target: the argument is 1e+39, outside the range of a float"},
        BadFile{"position past range", R"({"objects": [{"name": "Root", "position": [1e39, 0, 0]}]})",
                "levels/bad.json: object 'Root': \"position\"[0] is 1e+39, outside the range of a float"},
        BadFile{"scale past range", R"({"objects": [{"name": "Root", "scale": [1, 1, 3.5e38]}]})",
                "levels/bad.json: object 'Root': \"scale\"[2] is 3.5e+38, outside the range of a float"},
        BadFile{"rotation of length 0", R"({"objects": [{"name": "Root", "rotation": [0, 0, 0, 0]}]})",
                "levels/bad.json: object 'Root': \"rotation\" is a quaternion of length 0, which is no "
                "rotation"},
        BadFile{"number past a double", R"({"objects": [{"name": "Root", "position": [1e400, 0, 0]}]})",
                "levels/bad.json: malformed JSON at byte 48: number overflow parsing '1e400'"}));

TEST_F(SceneFileTest, TheLargestFloatsAndQuaternionsOfLargeComponentsLoad) {
    // Values at the edge that must be accepted. 3.4028234e38 lies slightly below the largest float
    // and rounds to it, and -1e-45 is tiny but not out of range. The rotations have parts whose
    // squares do not fit in a float, so a length computed in float would be infinite.
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [{"name": "Root", "position": [3.4028234e38, 0, -1e-45],
        "rotation": [3e38, 0, 0, 3e38],
        "components": [{"type": "Everything", "speed": -3.4028234663852886e38, "turn": [0, 0, 2e38, 0]}]}]})"));
    const GameObject* root = harness.GetScene().Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().LocalPosition().x, FLT_MAX);
    // Both non-zero parts are equal, so scaling to length 1 gives each the square root of 0.5,
    // about 0.7071.
    EXPECT_NEAR(root->GetTransform().LocalRotation().x, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(Root()->speed, -FLT_MAX);
    // A single non-zero part of 2e38 becomes exactly 1.
    EXPECT_EQ(Root()->turn.z, 1.0f);
}

TEST_F(SceneFileTest, LiveValuesJsonCannotHoldAreSavedAsTheNearestFiniteOnesAndLoadBack) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Everything* e = Root();
    // From here on seven bad values are planted: speed, two parts of offset, turn, one stage, the
    // position and the rotation. The saved line must count exactly these.
    e->speed = NAN;
    e->offset = {INFINITY, 1.0f, -INFINITY};
    // All parts are finite here, but a quaternion of length 0 is no rotation, and the loader would
    // refuse it; it counts as broken.
    e->turn = glm::quat(0, 0, 0, 0);
    e->stages[1].max = NAN;
    e->GetTransform().SetLocalPosition({0, NAN, 0});
    e->GetTransform().SetLocalRotation(glm::quat(NAN, 0, 0, 1));
    // Starts after the load and the edits, so it holds what the save reports and nothing else.
    LogCapture log;

    const nlohmann::json saved = SceneFile::Save(harness.GetScene().Roots());

    // One summary line for all seven values, naming the first. That is the object's position,
    // which is written ahead of its components although the test spoiled it after them.
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Saving the scene: 7 values were not finite and written as the nearest finite "
                  "value (NaN as 0, a broken rotation as none); the first: object 'Root': "
                  "\"position\" (nan)"});
    const nlohmann::json& root = saved["objects"][0];
    EXPECT_EQ(root["position"], nlohmann::json::parse("[0, 0, 0]"));
    // A rotation with one NaN part is replaced as a whole by the identity; mending the single part
    // would leave an arbitrary rotation.
    EXPECT_EQ(root["rotation"], nlohmann::json::parse("[0, 0, 0, 1]"));
    const nlohmann::json& fields = root["components"][0];
    EXPECT_EQ(fields["speed"], 0.0);
    // JSON has no infinity, so each one becomes the largest finite float of its sign, while the 1
    // between them is kept.
    EXPECT_EQ(fields["offset"], nlohmann::json::array({FLT_MAX, 1.0, -FLT_MAX}));
    EXPECT_EQ(fields["turn"], nlohmann::json::parse("[0, 0, 0, 1]"));
    EXPECT_EQ(fields["stages"][1]["max"], 0.0);
    // Parsed from its text, as a saved file would be.
    Harness again;
    // The new harness needs the same types, layer and tag, since the saved document names them
    // all.
    again.Components().Register<Everything>();
    again.Components().Register<Target>();
    again.GetRuntime().Project().SetLayerName(9, "Platform");
    again.GetRuntime().Project().AddTag("Player");
    // Going through dump() tests the printed numbers too; FLT_MAX must not come back as something
    // past the float range.
    EXPECT_TRUE(again.LoadSceneText(saved.dump())) << saved.dump();
    EXPECT_EQ(again.Find<Everything>("Root")->offset, glm::vec3(FLT_MAX, 1.0f, -FLT_MAX));
}

TEST_F(SceneFileTest, MalformedFileOnDiskNamesTheFileAndThePosition) {
    const auto file = harness.DataDirectory() / "broken.json";
    // The value after "name" is missing. Counting from 1, the brace found in its place is byte 24,
    // the position expected below.
    std::ofstream(file) << "{\"objects\": [ {\"name\": } ]}";
    LogCapture log;
    EXPECT_FALSE(harness.LoadScene(file));
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with start 0 can match at the very beginning alone, so this is a test for a prefix;
    // the parser's own wording after it is left open.
    EXPECT_EQ(log.Errors()[0].rfind(file.string() + ": malformed JSON at byte 24: ", 0), 0u)
        << log.Errors()[0];
    // An absent file is a failed load as well. It is tried last, after the error count has been
    // checked.
    EXPECT_FALSE(harness.LoadScene(harness.DataDirectory() / "absent.json"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SceneFileTest, InspectorListsEveryFieldWithoutChangingIt) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Everything* e = Root();
    // InspectFields gets the live component and could write to it, so the scene is saved before
    // and after and the two documents must be equal.
    const nlohmann::json before = SceneFile::Save(harness.GetScene().Roots());
    const std::vector<InspectedField> rows = InspectFields(*e);
    EXPECT_EQ(SceneFile::Save(harness.GetScene().Roots()), before);
    // Finds a row by its path. The marker for an absent row makes a failed check say that the path
    // was not listed, instead of showing an empty value.
    auto valueOf = [&rows](const std::string& path) -> std::string {
        for (const InspectedField& row : rows) {
            if (row.path == path)
                return row.value;
        }
        return "<missing>";
    };
    EXPECT_EQ(valueOf("count"), "7");
    EXPECT_EQ(valueOf("speed"), "2.25");
    // Text is shown with its quotes, so it can be told from a reference such as Root/Child, which
    // is shown as a bare path.
    EXPECT_EQ(valueOf("label"), "\"hello\"");
    EXPECT_EQ(valueOf("offset"), "(4, 5, 6)");
    EXPECT_EQ(valueOf("friend"), "Root/Child");
    EXPECT_EQ(valueOf("crowd[1]"), "Other");
    // The null entry of the list still gets its own row.
    EXPECT_EQ(valueOf("crowd[2]"), "none");
    EXPECT_EQ(valueOf("weights[0]"), "0.5");
    EXPECT_EQ(valueOf("tuning.max"), "4");
    EXPECT_EQ(valueOf("stages[1].max"), "9");
    // A bound call is shown as target, component and operation joined by dots.
    EXPECT_EQ(valueOf("onPoke"), "Other.Target.Hit");
    EXPECT_EQ(valueOf("level"), "levels/one.json");
}

}  // namespace
}  // namespace engine
