// Handle<Collider> fields: a racer's capsule and its trigger volume are both colliders, and a reference
// must be able to name the trigger, in a file, after a save and in a clone.

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "physics_fixture.h"
#include "tests/engine/core/reference_stages.h"

namespace engine::testing {
namespace {

// Loads a racer with two colliders and checks that text references resolve to the intended one. A
// test-only component reflects two single handles and a list of them, so the scene can fill them
// by field name. The fixture registers that component, and one set of checks is handed to the
// shared stage helper along with the scene.
class ColliderHolder : public Component {
    ENGINE_COMPONENT("TestColliderHolder")
public:
    Handle<Collider> solid;
    Handle<Collider> trigger;
    std::vector<Handle<Collider>> all;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("solid", solid);
        visitor.Field("trigger", trigger);
        visitor.Field("all", all);
    }
};

class ColliderReferenceTest : public PhysicsFixture {
protected:
    // Registered before the test body runs, because the scene names this component by its type
    // string.
    ColliderReferenceTest() { harness.Components().Register<ColliderHolder>(); }
};

TEST_F(ColliderReferenceTest, TheSecondColliderOfARacerIsItsTrigger) {
    // The index counts colliders only, from zero in component order: the RigidBody is skipped, so
    // Collider[0] is the capsule and Collider[1] the sphere. A bare "Racer" takes the first
    // collider.
    const char* scene = R"({"objects": [{"name": "Racer", "components": [
        {"type": "RigidBody"},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.6},
        {"type": "TestColliderHolder", "solid": "Racer", "trigger": "Racer:Collider[1]",
         "all": ["Racer:SphereCollider", "Racer:Collider[0]", "Racer:CapsuleCollider"]}]}]})";
    CheckAfterLoadRoundTripAndClone(harness, scene, "Racer", [](GameObject& racer) {
        const auto* holder = racer.GetComponent<ColliderHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(racer.GetComponent<Collider>(), racer.GetComponent<CapsuleCollider>());
        EXPECT_EQ(holder->solid.Get(), racer.GetComponent<CapsuleCollider>());
        EXPECT_EQ(holder->trigger.Get(), racer.GetComponent<SphereCollider>());
        ASSERT_TRUE(holder->trigger);
        EXPECT_TRUE(holder->trigger->isTrigger);
        // Stops here on a wrong size, since the lines below index the list.
        ASSERT_EQ(holder->all.size(), 3u);
        EXPECT_EQ(holder->all[0].Get(), racer.GetComponent<SphereCollider>());
        EXPECT_EQ(holder->all[1].Get(), racer.GetComponent<CapsuleCollider>());
        EXPECT_EQ(holder->all[2].Get(), racer.GetComponent<CapsuleCollider>());
    });
}

}  // namespace
}  // namespace engine::testing
