// The scene singleton: creating its object on first access, finding an active one in the scene, and
// picking up the new scene's object after a reload or after its own object went away.

#include <gtest/gtest.h>

#include <fstream>

#include "core_extensions/singleton/mono_singleton.h"
#include "engine/testing/harness.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime_scope.h"

namespace CoreExtensions {
namespace {

// Drives a template singleton through its Instance call against real scenes, using two tiny
// component types that differ only in identity. The fixture gives each test its own harness and
// registers both types, so scene JSON can build them by type name. Tests then load or create
// objects, call Instance, and tell the outcome apart by the stored number, the object's name or
// its path. Ordinary destruction and reloads take effect only once a frame is advanced, so the
// order of those calls decides what Instance may still return.
class Manager : public MonoSingleton<Manager> {
    ENGINE_COMPONENT("Manager")
public:
    // Stays 0 on an object that Instance creates, while the scene texts store other numbers, so
    // the value shows where a component came from.
    int32_t value = 0;
    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("value", value); }
};

class OtherManager : public MonoSingleton<OtherManager> {
    ENGINE_COMPONENT("OtherManager")
};

// The inactive object comes first, so a search that ignored activity would return 1 instead of 7.
// The active one sits under a parent, so looking at root objects alone would miss it.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Sleeping", "active": false, "components": [ { "type": "Manager", "value": 1 } ] },
    { "name": "Managers", "children": [
        { "name": "GameManager", "components": [ { "type": "Manager", "value": 7 } ] } ] }
  ]
})";

class MonoSingletonTest : public ::testing::Test {
protected:
    engine::Harness harness;
    void SetUp() override {
        harness.Components().Register<Manager>();
        harness.Components().Register<OtherManager>();
    }
    engine::Scene& Scene() { return harness.GetScene(); }
};

TEST_F(MonoSingletonTest, WithoutOneInTheSceneCreatesAnObjectNamedTOnce) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "T");
    EXPECT_EQ(Scene().Find("T"), &first->GetGameObject());
    EXPECT_EQ(Manager::Instance(), first);
    // Still one object after two calls, so the second call reused the first result.
    EXPECT_EQ(Scene().LiveObjectCount(), 1u);
    EXPECT_EQ(Scene().FindAll<Manager>().size(), 1u);
}

TEST_F(MonoSingletonTest, EachTypeHasItsOwnInstanceAndItsOwnObjectNamedT) {
    Manager* manager = Manager::Instance();
    OtherManager* other = OtherManager::Instance();
    ASSERT_NE(other, nullptr);
    // Both objects are named "T", so they are told apart by address and not by name.
    EXPECT_NE(&manager->GetGameObject(), &other->GetGameObject());
    EXPECT_EQ(other->GetGameObject().Name(), "T");
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_EQ(OtherManager::Instance(), other);
    EXPECT_EQ(Scene().LiveObjectCount(), 2u);
}

TEST_F(MonoSingletonTest, FindsTheActiveOneOfTheSceneAndIgnoresAnInactiveOne) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Manager* found = Manager::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 7);
    EXPECT_EQ(found->GetGameObject().Path(), "Managers/GameManager");
    // No "T" object exists, so finding the component created nothing on the side.
    EXPECT_EQ(Scene().Find("T"), nullptr);
}

TEST_F(MonoSingletonTest, OnlyAnInactiveOneInTheSceneMeansANewObject) {
    ASSERT_TRUE(harness.LoadSceneText(
        R"({"objects": [{"name": "Sleeping", "active": false, "components": [{"type": "Manager", "value": 1}]}]})"));
    Manager* created = Manager::Instance();
    ASSERT_NE(created, nullptr);
    // The sleeping component holds 1, so 0 proves this is a new one.
    EXPECT_EQ(created->value, 0);
    EXPECT_EQ(created->GetGameObject().Name(), "T");
}

TEST_F(MonoSingletonTest, KeepsItsInstanceWhileTheObjectLivesEvenWhenDeactivated) {
    Manager* first = Manager::Instance();
    // Activity matters only while searching. An instance already handed out is kept, although a
    // fresh search would now skip it.
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Manager::Instance(), first);
    // A pending destruction has not happened yet: still the same one until the end of the frame.
    Scene().Destroy(&first->GetGameObject());
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Scene().LiveObjectCount(), 1u);
}

TEST_F(MonoSingletonTest, AfterASceneReloadReturnsTheNewScenesObject) {
    const auto file = harness.DataDirectory() / "scene.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadScene opens the file.
    std::ofstream(file) << kScene;
    ASSERT_TRUE(harness.LoadScene(file));
    // A handle turns false once its target is gone, which a raw pointer could not report.
    engine::Handle<Manager> before(Manager::Instance());
    ASSERT_TRUE(before);
    // Marks the old component. Reading 7 after the reload then shows that the value came from the
    // file again.
    before->value = 99;

    harness.GetRuntime().RequestSceneReload();
    // The reload is only requested above; it happens while this frame runs.
    harness.Advance();
    EXPECT_FALSE(before);

    Manager* after = Manager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsAlive());
    EXPECT_EQ(after->value, 7);
    EXPECT_EQ(after->GetGameObject().Path(), "Managers/GameManager");
    EXPECT_EQ(Scene().Find("T"), nullptr);
    EXPECT_EQ(Manager::Instance(), after);
}

TEST_F(MonoSingletonTest, AfterItsObjectIsDestroyedFindsAnotherOrCreatesOne) {
    engine::Handle<Manager> created(Manager::Instance());
    Scene().Destroy(&created->GetGameObject());
    harness.Advance();
    ASSERT_FALSE(created);

    engine::GameObject& replacement = Scene().CreateObject("Replacement");
    // Placed before Instance is asked again, so the search finds this one and has no need to
    // create another.
    Manager* placed = replacement.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), placed);

    // Takes effect at once, so no frame is advanced before the next call.
    Scene().DestroyImmediate(&replacement);
    Manager* fresh = Manager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(fresh->GetGameObject().Name(), "T");
}

TEST_F(MonoSingletonTest, AComponentDestroyedAloneIsNotReturned) {
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    Manager* found = Manager::Instance();
    // Taken before the component dies, because found must not be dereferenced afterwards.
    engine::GameObject& holder = found->GetGameObject();
    Scene().DestroyImmediate(found);
    Manager* next = Manager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
    // The surviving holder is not given a new component; a separate object is created instead.
    EXPECT_EQ(next->GetGameObject().Name(), "T");
    EXPECT_EQ(holder.GetComponent<Manager>(), nullptr);
}

// A headless race beside a windowed one: each runtime's scene has its own manager, and asking in one
// never hands out the other's.
TEST(MonoSingletonRuntimes, EachRuntimeGetsItsOwnInstance) {
    engine::Harness first;
    engine::Harness second;
    for (engine::Harness* harness : {&first, &second})
        harness->Components().Register<Manager>();
    ASSERT_TRUE(first.LoadSceneText(
        R"({ "objects": [ { "name": "M", "components": [ { "type": "Manager", "value": 1 } ] } ] })"));
    ASSERT_TRUE(second.LoadSceneText(
        R"({ "objects": [ { "name": "M", "components": [ { "type": "Manager", "value": 2 } ] } ] })"));
    // The second round returns to the first runtime after the other has been asked, which a single
    // shared slot would not survive.
    for (int round = 0; round < 2; ++round) {
        for (auto [harness, value] : {std::pair{&first, 1}, std::pair{&second, 2}}) {
            // Instance takes no argument, so this scope selects the runtime it answers for, until
            // the end of the iteration.
            engine::RuntimeScope scope(harness->GetRuntime());
            ASSERT_NE(Manager::Instance(), nullptr);
            EXPECT_EQ(Manager::Instance()->value, value);
        }
    }
}

}  // namespace
}  // namespace CoreExtensions
