// AddIfNotExists: the existing live component is returned, otherwise exactly one new one is added.

#include <gtest/gtest.h>

#include "core_extensions/extensions/component_extensions.h"
#include "engine/testing/harness.h"

namespace CoreExtensions {
namespace {

// A second component type, used as the starting point for the overload that takes a component.
class Holder : public engine::Component {
    ENGINE_COMPONENT("Holder")
};

class Counter : public engine::Component {
    ENGINE_COMPONENT("Counter")
public:
    // Counts per instance, so 1 means that the create hook ran exactly once on that component.
    int32_t created = 0;
    void OnCreate() override { ++created; }
};

class AddIfNotExistsTest : public ::testing::Test {
protected:
    engine::Harness harness;
    // Initialised from the harness's scene, so it has to be declared after the harness.
    engine::GameObject& object = harness.GetScene().CreateObject("Racer");
};

TEST_F(AddIfNotExistsTest, OnAnObjectAddsOnceThenReturnsTheSameComponent) {
    Counter* added = ComponentExtensions::AddIfNotExists<Counter>(object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->created, 1);
    // The same pointer and a count of one are both checked: a helper that added a second component
    // but returned the first would pass on the pointer alone.
    EXPECT_EQ(ComponentExtensions::AddIfNotExists<Counter>(object), added);
    EXPECT_EQ(object.GetComponents<Counter>().size(), 1u);
}

TEST_F(AddIfNotExistsTest, ReturnsAComponentTheObjectAlreadyHad) {
    Counter* existing = object.AddComponent<Counter>();
    EXPECT_EQ(ComponentExtensions::AddIfNotExists<Counter>(object), existing);
    EXPECT_EQ(object.GetComponents<Counter>().size(), 1u);
}

TEST_F(AddIfNotExistsTest, OnAComponentWorksOnItsObject) {
    Holder* holder = object.AddComponent<Holder>();
    Counter* added = ComponentExtensions::AddIfNotExists<Counter>(*holder);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->GetGameObject(), &object);
    EXPECT_EQ(ComponentExtensions::AddIfNotExists<Counter>(*holder), added);
    // Asking a component for its own type gives back that very component.
    EXPECT_EQ(ComponentExtensions::AddIfNotExists<Holder>(*holder), holder);
}

TEST_F(AddIfNotExistsTest, ADestroyedComponentDoesNotCount) {
    Counter* old = object.AddComponent<Counter>();
    harness.GetScene().DestroyImmediate(old);
    // The destroyed component must neither be returned nor counted, so a new one is added and is
    // the only one left. The old pointer is compared as an address and never dereferenced.
    Counter* fresh = ComponentExtensions::AddIfNotExists<Counter>(object);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(object.GetComponents<Counter>().size(), 1u);
}

}  // namespace
}  // namespace CoreExtensions
