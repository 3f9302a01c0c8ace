// Finding an object by its tag skips what is not active in the scene: an object switched off, one whose
// parent is switched off, and one destroyed this frame, wherever they stand in creation order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Each case pairs a function that fills an empty scene with the name FindWithTag must then return.
// The parameterised test runs it on a fresh harness, looks up "Finish" once and compares. Tagged
// creates the objects, with "Finish" as its default tag, so a case names a tag just where it wants
// a different one.
struct TagCase {
    const char* name;
    // Builds the scene and returns the name of the object FindWithTag must give, or "" for none.
    std::function<std::string(Scene&)> build;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TagCase& tagCase, std::ostream* out) {
    *out << tagCase.name;
}

GameObject& Tagged(Scene& scene, const std::string& name, Transform* parent = nullptr,
                   const std::string& tag = "Finish") {
    GameObject& object = scene.CreateObject(name, parent);
    object.SetTag(tag);
    return object;
}

const std::vector<TagCase> kTagCases = {
    {"OnlyAnInactiveObjectCarriesTheTag",
     [](Scene& scene) {
         Tagged(scene, "Off").SetActive(false);
         // Active but with another tag, so a lookup that ignored the tag would wrongly return it.
         Tagged(scene, "OtherTag", nullptr, "Pushable");
         return std::string();
     }},
    {"AnInactiveOneComesFirstAndAnActiveOneLater",
     [](Scene& scene) {
         // Created first, so a lookup that gave up at the first object with the tag would miss
         // "On".
         Tagged(scene, "Off").SetActive(false);
         Tagged(scene, "On");
         return std::string("On");
     }},
    {"AnActiveObjectUnderAnInactiveParent",
     [](Scene& scene) {
         GameObject& parent = scene.CreateObject("Parent");
         Tagged(scene, "Child", &parent.GetTransform());
         // The child's own switch stays on; it is inactive only through its parent.
         parent.SetActive(false);
         return std::string();
     }},
    {"TheParentSwitchedOnAgain",
     [](Scene& scene) {
         GameObject& parent = scene.CreateObject("Parent");
         Tagged(scene, "Child", &parent.GetTransform());
         parent.SetActive(false);
         parent.SetActive(true);
         return std::string("Child");
     }},
    {"AnObjectSwitchedOffAfterAnotherWasFoundFirst",
     [](Scene& scene) {
         GameObject& first = Tagged(scene, "First");
         Tagged(scene, "Second");
         // Switched off after both exist, so the result has to follow the present state, not the
         // state at creation.
         first.SetActive(false);
         return std::string("Second");
     }},
    {"AnObjectDestroyedThisFrame",
     [](Scene& scene) {
         GameObject& doomed = Tagged(scene, "Doomed");
         Tagged(scene, "Off").SetActive(false);
         // No frame runs between this and the lookup, so the destroyed object must be skipped at
         // once.
         scene.DestroyImmediate(&doomed);
         return std::string();
     }},
    {"AnInactiveObjectMovedUnderAnActiveParent",
     [](Scene& scene) {
         GameObject& parent = scene.CreateObject("Parent");
         GameObject& child = Tagged(scene, "Child");
         child.SetActive(false);
         // An active parent does not switch the child on, because its own switch is still off.
         child.GetTransform().SetParent(&parent.GetTransform());
         return std::string();
     }},
};

class FindWithTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(FindWithTagTest, OnlyAnObjectActiveInTheSceneIsFound) {
    Harness harness;
    Scene& scene = harness.GetScene();
    const std::string expected = GetParam().build(scene);
    GameObject* found = scene.FindWithTag("Finish");
    if (expected.empty()) {
        // The name is read only when the check fails, and then the pointer is not null.
        EXPECT_EQ(found, nullptr) << found->Name();
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Name(), expected);
        EXPECT_TRUE(found->ActiveInHierarchy());
    }
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Scenes, FindWithTagTest, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
