// A prefab shaped like a racer, cloned in memory and saved and loaded: references two and three levels
// deep, to the component's own object, to a sibling's child, to the second of two components of one
// type and out of the tree; a disabled component and an inactive child; a scene-bound event. Every copy
// must point at the same places inside itself and sit where it was asked to.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

// Builds small components whose Reflect lists their fields, loads them from a scene text and
// checks what Clone and a save-and-load round trip make of them. SetUp registers the component
// types and the tag first, then loads the text. The tests copy Racer and hand the result to
// ExpectPointsIntoItself, which finds its way from the root by relative paths and so works for
// source, copy and loaded tree alike. References into the tree have to move to the copy;
// references to Track have to stay. The last tests expect a refused clone to yield null, one error
// and no leftover objects.
class Grip : public Component {
    ENGINE_COMPONENT("Grip")
public:
    float strength = 1.0f;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("strength", strength); }
};

class Eye : public Component {
    ENGINE_COMPONENT("Eye")
public:
    int32_t blinks = 0;
    Eye() {
        // The captured this binds the operation to its own instance; the events in the scene text
        // find it by the name "Blink".
        RegisterOperation("Blink", [this] { ++blinks; });
    }
};

class Marker : public Component {
    ENGINE_COMPONENT("Marker")
};

class Thruster : public Component {
    ENGINE_COMPONENT("Thruster")
public:
    float power = 0.0f;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("power", power); }
};

// Remembers where its object stood when it was created: a placed copy must already stand there.
class PoseWitness : public Component {
    ENGINE_COMPONENT("PoseWitness")
public:
    // Starts at -1 on all axes, so a witness that was never created cannot pass for one at the
    // origin.
    glm::vec3 positionAtCreate{-1.0f};
    int32_t creates = 0;
    void OnCreate() override {
        positionAtCreate = GetTransform().Position();
        ++creates;
    }
};

class Brain : public Component {
    ENGINE_COMPONENT("Brain")
public:
    Handle<Transform> head;   // three levels down
    Handle<Grip> grip;        // three levels down, under an inactive object
    Handle<GameObject> self;  // its own object
    Handle<Thruster> rear;    // the second thruster on its own object
    Handle<Marker> track;     // out of the tree
    std::vector<Handle<GameObject>> route;
    SceneEvent onFinish;
    // These names are the keys in the scene text. A field left out here would be neither loaded
    // from it nor carried to a copy.
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("head", head);
        visitor.Field("grip", grip);
        visitor.Field("self", self);
        visitor.Field("rear", rear);
        visitor.Field("track", track);
        visitor.Field("route", route);
        visitor.Field("onFinish", onFinish);
    }
};

// Sits on Body, which comes before Rig in the child list, so bone refers to an object that is
// listed later and lies outside Body's own subtree.
class Limb : public Component {
    ENGINE_COMPONENT("Limb")
public:
    Handle<Transform> bone;    // a sibling's child
    Handle<GameObject> owner;  // its own object
    Handle<Eye> eye;           // two levels down
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("bone", bone);
        visitor.Field("owner", owner);
        visitor.Field("eye", eye);
    }
};

// A reference is a path, and the field's type picks the component: "grip" names HandL and gets its
// Grip. An index chooses among several of one type, counting from zero, so "Racer:Thruster[1]" is
// the one with power 2. Racer's own Grip is disabled with strength 9 and HandL's is enabled with
// strength 3, so mixing them up shows. Garage is moved, turned and scaled by 2, so that confusing
// local and world poses shows too.
const char* kScene = R"({"objects": [
  {"name": "Racer", "tag": "AI", "layer": 3, "position": [1, 0, 2], "rotation": [0, 30, 0],
   "components": [
     {"type": "Thruster", "power": 1}, {"type": "Thruster", "power": 2},
     {"type": "Brain", "head": "Racer/Body/Spine/Head", "grip": "Racer/Body/Arms/HandL", "self": "Racer",
      "rear": "Racer:Thruster[1]", "track": "Track", "route": ["Racer/Rig/Bone", "Track", null],
      "onFinish": [{"target": "Racer/Body/Spine/Head", "component": "Eye", "operation": "Blink"},
                   {"target": "Track", "component": "Eye", "operation": "Blink"}]},
     {"type": "Grip", "strength": 9, "enabled": false},
     {"type": "PoseWitness"}],
   "children": [
     {"name": "Body", "position": [0, 1, 0],
      "components": [{"type": "Limb", "bone": "Racer/Rig/Bone", "owner": "Racer/Body",
                      "eye": "Racer/Body/Spine/Head"}],
      "children": [
        {"name": "Spine", "children": [{"name": "Head", "position": [0, 0.5, 0.1],
                                         "components": [{"type": "Eye"}]}]},
        {"name": "Arms", "active": false,
         "children": [{"name": "HandL", "scale": [1, 2, 1], "components": [{"type": "Grip", "strength": 3}]}]}]},
     {"name": "Rig", "children": [{"name": "Bone", "rotation": [10, 0, 0]}]}]},
  {"name": "Track", "components": [{"type": "Marker"}, {"type": "Eye"}]},
  {"name": "Garage", "position": [100, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}
]})";

class PrefabCloneTest : public ::testing::Test {
protected:
    Harness harness;
    void SetUp() override {
        ComponentRegistry& registry = harness.Components();
        registry.Register<Grip>();
        registry.Register<Eye>();
        registry.Register<Marker>();
        registry.Register<Thruster>();
        registry.Register<PoseWitness>();
        registry.Register<Brain>();
        registry.Register<Limb>();
        harness.GetRuntime().Project().AddTag("AI");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
        // half-loaded scene.
        ASSERT_TRUE(harness.LoadSceneText(kScene));
    }
    // For paths that exist only, since the result is dereferenced at once.
    GameObject& Find(std::string_view path) { return *harness.GetScene().Find(path); }

    // Every reference of a racer tree, checked against that same tree; `track` is the outside object.
    static void ExpectPointsIntoItself(GameObject& racer, GameObject& track) {
        Transform& root = racer.GetTransform();
        GameObject& body = root.Find("Body")->GetGameObject();
        GameObject& head = root.Find("Body/Spine/Head")->GetGameObject();
        GameObject& hand = root.Find("Body/Arms/HandL")->GetGameObject();
        Transform& bone = *root.Find("Rig/Bone");

        const Brain* brain = racer.GetComponent<Brain>();
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->head.Get(), &head.GetTransform());
        EXPECT_EQ(brain->grip.Get(), hand.GetComponent<Grip>());
        EXPECT_EQ(brain->self.Get(), &racer);
        // Thrusters come back in the order the scene text gives them, so index 1 is the second;
        // the power of 2 below confirms it.
        EXPECT_EQ(brain->rear.Get(), racer.GetComponents<Thruster>().at(1));
        ASSERT_TRUE(brain->rear);
        EXPECT_EQ(brain->rear->power, 2.0f);
        // Track lies outside the tree, so a copy keeps the link to the very same object rather
        // than getting a track of its own.
        EXPECT_EQ(brain->track.Get(), track.GetComponent<Marker>());
        ASSERT_EQ(brain->route.size(), 3u);
        EXPECT_EQ(brain->route[0].Get(), &bone.GetGameObject());
        EXPECT_EQ(brain->route[1].Get(), &track);
        // The null entry keeps its place: the list stays three long instead of closing the gap.
        EXPECT_FALSE(brain->route[2]);
        ASSERT_EQ(brain->onFinish.Calls().size(), 2u);
        EXPECT_EQ(brain->onFinish.Calls()[0].target.Get(), &head);
        EXPECT_EQ(brain->onFinish.Calls()[1].target.Get(), &track);

        const Limb* limb = body.GetComponent<Limb>();
        ASSERT_NE(limb, nullptr);
        EXPECT_EQ(limb->bone.Get(), &bone);
        EXPECT_EQ(limb->owner.Get(), &body);
        EXPECT_EQ(limb->eye.Get(), head.GetComponent<Eye>());

        // Authored state: the disabled grip, the inactive arms, tag, layer and local poses.
        const Grip* ownGrip = racer.GetComponent<Grip>();
        ASSERT_NE(ownGrip, nullptr);
        EXPECT_FALSE(ownGrip->Enabled());
        EXPECT_EQ(ownGrip->strength, 9.0f);
        EXPECT_TRUE(hand.GetComponent<Grip>()->Enabled());
        EXPECT_FALSE(root.Find("Body/Arms")->GetGameObject().ActiveSelf());
        EXPECT_FALSE(hand.ActiveInHierarchy());
        EXPECT_TRUE(head.ActiveSelf());
        EXPECT_EQ(racer.Tag(), "AI");
        EXPECT_EQ(racer.Layer(), 3);
        // Two thrusters, Brain, Grip and PoseWitness; the transform is not counted.
        EXPECT_EQ(racer.Components().size(), 5u);
        EXPECT_EQ(head.GetTransform().LocalPosition(), glm::vec3(0.0f, 0.5f, 0.1f));
        EXPECT_EQ(hand.GetTransform().LocalScale(), glm::vec3(1.0f, 2.0f, 1.0f));
        EXPECT_NEAR(bone.LocalEulerAngles().x, 10.0f, 1e-3f);
    }

    // Brings a component or transform back to its game object and then asks whether that is the
    // tree's root or lies below it. A null pointer fails all the casts and gives false.
    static bool IsInside(const Object* object, const GameObject& tree) {
        if (const auto* component = dynamic_cast<const Component*>(object))
            object = &component->GetGameObject();
        if (const auto* transform = dynamic_cast<const Transform*>(object))
            object = &transform->GetGameObject();
        const auto* gameObject = dynamic_cast<const GameObject*>(object);
        return gameObject != nullptr &&
               (gameObject == &tree || gameObject->GetTransform().IsChildOf(tree.GetTransform()));
    }
};

TEST_F(PrefabCloneTest, TheLoadedPrefabPointsIntoItself) {
    ExpectPointsIntoItself(Find("Racer"), Find("Track"));
}

TEST_F(PrefabCloneTest, ACloneUnderAnotherParentPointsIntoTheCopy) {
    GameObject& racer = Find("Racer");
    GameObject& garage = Find("Garage");
    int heard = 0;
    racer.GetComponent<Brain>()->onFinish.AddListener([&heard] { ++heard; });
    GameObject* copy = harness.GetRuntime().Clone(racer, &garage.GetTransform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &racer);
    EXPECT_EQ(copy->GetTransform().Parent(), &garage.GetTransform());
    // Given only a parent, Clone keeps the local pose: the copy is at (1, 0, 2) within Garage, not
    // at Racer's place in the world.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), racer.GetTransform().LocalPosition());
    ExpectPointsIntoItself(*copy, Find("Track"));
    // Nothing of the copy points back into the source.
    const Brain* brain = copy->GetComponent<Brain>();
    for (const Object* target :
         {static_cast<const Object*>(brain->head.Get()), static_cast<const Object*>(brain->grip.Get()),
          static_cast<const Object*>(brain->rear.Get()), static_cast<const Object*>(brain->route[0].Get())}) {
        EXPECT_TRUE(IsInside(target, *copy));
        EXPECT_FALSE(IsInside(target, racer));
    }
    // The source is untouched, and the copy's event reaches the copy's head only.
    ExpectPointsIntoItself(racer, Find("Track"));
    // Code-side listeners belong to the code that added them, never to a copy.
    EXPECT_EQ(brain->onFinish.ListenerCount(), 0u);
    // Runs the two saved calls: one blinks the copy's own head, the other the eye on Track that
    // copy and source share.
    brain->onFinish.Invoke();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(copy->GetTransform().Find("Body/Spine/Head")->GetGameObject().GetComponent<Eye>()->blinks, 1);
    EXPECT_EQ(racer.GetTransform().Find("Body/Spine/Head")->GetGameObject().GetComponent<Eye>()->blinks, 0);
}

TEST_F(PrefabCloneTest, AClonePlacedAtAPoseStandsThereBeforeItsComponentsAreCreated) {
    GameObject& garage = Find("Garage");
    // These are world values, although the parent is at x = 100, turned and doubled in size; the
    // copy's local pose has to make up for all of that.
    const glm::vec3 position(5.0f, 1.0f, -3.0f);
    const glm::quat rotation = QuaternionFromEuler({0.0f, -45.0f, 0.0f});
    GameObject* copy = harness.GetRuntime().Clone(Find("Racer"), position, rotation, &garage.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &garage.GetTransform());
    const glm::vec3 world = copy->GetTransform().Position();
    EXPECT_NEAR(glm::distance(world, position), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(copy->GetTransform().Rotation(), rotation)), 1.0f, 1e-5f);
    const PoseWitness* witness = copy->GetComponent<PoseWitness>();
    EXPECT_EQ(witness->creates, 1);
    EXPECT_NEAR(glm::distance(witness->positionAtCreate, position), 0.0f, 1e-4f);
    ExpectPointsIntoItself(*copy, Find("Track"));
}

TEST_F(PrefabCloneTest, ACopySavedAndLoadedPointsAtTheSamePlaces) {
    GameObject* copy = harness.GetRuntime().Clone(Find("Racer"), &Find("Garage").GetTransform());
    ASSERT_NE(copy, nullptr);
    // The original Racer is not saved, so after loading, the references into the tree can be met
    // only by the copy at Garage/Racer.
    const nlohmann::json saved = SceneFile::Save({&Find("Garage"), &Find("Track")});
    harness.GetScene().DestroyAll();
    harness.Advance();
    ASSERT_TRUE(SceneFile::LoadDocument(harness.GetRuntime(), saved, "saved").has_value());
    GameObject& loaded = Find("Garage/Racer");
    ExpectPointsIntoItself(loaded, Find("Track"));
    EXPECT_EQ(loaded.GetTransform().Parent(), &Find("Garage").GetTransform());
    // Saving again gives the same document, so the round trip neither loses nor adds anything that
    // is saved.
    EXPECT_EQ(SceneFile::Save({&Find("Garage"), &Find("Track")}), saved);
}

TEST_F(PrefabCloneTest, ACloneOfACloneAndACloneIntoItsOwnTreeStayExact) {
    GameObject& racer = Find("Racer");
    GameObject* first = harness.GetRuntime().Clone(racer);
    ASSERT_NE(first, nullptr);
    GameObject* second = harness.GetRuntime().Clone(*first);
    ASSERT_NE(second, nullptr);
    ExpectPointsIntoItself(*second, Find("Track"));
    // Under one of its own children: the copy is not walked into while it is being made.
    Transform& rig = *racer.GetTransform().Find("Rig");
    GameObject* nested = harness.GetRuntime().Clone(racer, &rig);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetTransform().Parent(), &rig);
    // The copy's Rig holds just Bone. The source's Rig now holds Bone and the copy, and had the
    // walk met the copy, this count would be higher.
    EXPECT_EQ(nested->GetTransform().Find("Rig")->ChildCount(), 1u);
    ExpectPointsIntoItself(*nested, Find("Track"));
}

// Added in code and never registered: a copy cannot be made of it.
class Unlisted : public Component {
    ENGINE_COMPONENT("Unlisted")
};

TEST_F(PrefabCloneTest, AnUnregisteredComponentFailsTheCloneWithOneLineAndLeavesNothing) {
    GameObject& racer = Find("Racer");
    // Placed deep in the tree, so the clone fails at a child and the message has to give its full
    // path.
    racer.GetTransform().Find("Body/Spine")->GetGameObject().AddComponent<Unlisted>();
    const size_t before = harness.GetScene().LiveObjectCount();
    LogCapture log;
    EXPECT_EQ(harness.GetRuntime().Clone(racer), nullptr);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"clone of 'Racer': object 'Racer/Body/Spine': component type "
                                       "'Unlisted' is not in the component registry"});
    // The frame lets any destruction that was put off to its end finish before the count.
    harness.Advance();
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), before);
}

// A Reflect whose list depends on a value it does not list cannot be copied field by field: refused.
class Moody : public Component {
    ENGINE_COMPONENT("Moody")
public:
    bool isLoud = false;  // not listed
    float volume = 0.0f;
    float pitch = 0.0f;
    void Reflect(FieldVisitor& visitor) override {
        if (isLoud)
            visitor.Field("volume", volume);
        visitor.Field("pitch", pitch);
    }
};

TEST_F(PrefabCloneTest, AFieldListThatDiffersForTheCopyIsRefused) {
    // Registered, so the refusal can come only from the field list.
    harness.Components().Register<Moody>();
    GameObject& source = harness.GetScene().CreateObject("Loud");
    // The source lists volume and pitch, while a fresh copy has isLoud false and lists pitch
    // alone.
    source.AddComponent<Moody>()->isLoud = true;
    const size_t before = harness.GetScene().LiveObjectCount();
    LogCapture log;
    EXPECT_EQ(harness.GetRuntime().Clone(source), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    // Calling rfind with position 0 matches at the start only, so the rest of the message stays
    // free; a failure prints it whole.
    EXPECT_EQ(
        log.Errors()[0].rfind("clone of 'Loud': object 'Loud': component 'Moody' lists different fields", 0),
        0u)
        << log.Errors()[0];
    harness.Advance();
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), before);
}

}  // namespace
}  // namespace engine
