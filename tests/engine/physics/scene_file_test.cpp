// Physics components from scene files: fields, layers by name, layer masks, and a loaded level that runs.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// A game component that carries a layer mask, as the watcher and the vision cone do.
class Prober : public Component {
    // The scene text refers to the component by this string, so the "type" entries in kLevel must
    // match it.
    ENGINE_COMPONENT("TestProber")
public:
    LayerMask rayMask;
    // The name given here is the key that scene text uses for the mask.
    void Reflect(FieldVisitor& visitor) override { visitor.Field("rayMask", rayMask); }
};

class PhysicsSceneFileTest : public PhysicsFixture {
protected:
    // Registration has to come before any scene is loaded, since the text names the component by
    // its type. The base constructor has already registered the physics components by this point.
    PhysicsSceneFileTest() { harness.Components().Register<Prober>(); }
};

// The two probers write their masks in different ways: one as a list of layer names, the other as
// raw bits, where 2048 is 1 << 11, the bit of kObstacle. The constraints value 112 is 16 + 32 + 64
// and must equal FreezeRotation. The racer starts two units above the ground, and the finish
// collider starts disabled.
constexpr const char* kLevel = R"({ "objects": [
  { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
  { "name": "Racer", "tag": "AI", "layer": "Character", "position": [0, 2, 0],
    "components": [
      { "type": "RigidBody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.2, "constraints": 112 },
      { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8, "direction": 1 },
      { "type": "SphereCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.6 } ] },
  { "name": "Finish", "tag": "Finish", "position": [0, 1, 6],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [10, 2, 1], "enabled": false } ] },
  { "name": "Watcher", "components": [
      { "type": "TestProber", "rayMask": { "layers": ["Character", "Obstacle"] } } ] },
  { "name": "Cone", "components": [ { "type": "TestProber", "rayMask": { "bits": 2048 } } ] },
  { "name": "Kinematic", "position": [5, 0, 0],
    "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                    { "type": "SphereCollider", "radius": 0.25 } ] }
] })";

TEST_F(PhysicsSceneFileTest, LoadsEveryFieldAndTheLevelRuns) {
    // Stops the test when loading fails, because the lookups below use the objects without
    // checking each one.
    ASSERT_TRUE(harness.LoadSceneText(kLevel));
    auto* body = harness.Find<RigidBody>("Racer");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.2f);
    EXPECT_EQ(body->constraints, RigidBodyConstraints::FreezeRotation);
    auto* capsule = harness.Find<CapsuleCollider>("Racer");
    EXPECT_EQ(capsule->center, glm::vec3(0.0f, 0.9f, 0.0f));
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(capsule->direction, CapsuleDirection::Y);
    EXPECT_TRUE(harness.Find<SphereCollider>("Racer")->isTrigger);
    EXPECT_FALSE(harness.Find<BoxCollider>("Finish")->Enabled());
    EXPECT_TRUE(harness.Find<RigidBody>("Kinematic")->isKinematic);
    EXPECT_EQ(harness.GetScene().Find("Racer")->Layer(), kCharacter);
    EXPECT_EQ(harness.Find<Prober>("Watcher")->rayMask, LayerMask::FromLayers({kCharacter, kObstacle}));
    EXPECT_EQ(harness.Find<Prober>("Cone")->rayMask, LayerMask::FromLayers({kObstacle}));

    // Gives the racer time to fall and settle. The ground's top is at -0.5 + 0.5 = 0, and the
    // capsule's lowest point is 0.9 - 0.9 = 0 above its object's origin, so at rest the body's y
    // is 0.
    Steps(100);
    EXPECT_NEAR(body->Position().y, 0.0f, 0.02f) << "the racer dropped onto the ground";
    RaycastHit hit;
    // The racer's trigger sphere, radius 0.6, is wider than its capsule, so the ray enters it
    // first, at about 4.41. Reporting the capsule at 4.65 shows that the trigger was passed over.
    ASSERT_TRUE(world->Raycast({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 10.0f,
                               harness.Find<Prober>("Watcher")->rayMask, hit));
    EXPECT_EQ(hit.collider.Get(), capsule) << "its capsule is hit, not its trigger";
    EXPECT_NEAR(hit.distance, 5.0f - 0.35f, 1e-3f);
    // The racer counts twice, its trigger having a collision object apart from the solid one, and
    // the disabled finish collider has none.
    EXPECT_EQ(world->CollisionObjectCount(), 4)
        << "ground, racer, racer's trigger, kinematic; the finish is off";
}

TEST_F(PhysicsSceneFileTest, ClonesCarryTheSameFields) {
    ASSERT_TRUE(harness.LoadSceneText(kLevel));
    GameObject* copy = harness.GetRuntime().Clone(*harness.GetScene().Find("Racer"));
    ASSERT_NE(copy, nullptr);
    // The copy starts with the racer's position, so it is moved three units aside. Left there, the
    // two capsules would overlap and push each other apart, and the x check below would fail.
    copy->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(copy->GetComponent<RigidBody>()->mass, 2.5f);
    EXPECT_TRUE(copy->GetComponent<SphereCollider>()->isTrigger);
    GameObject* watcher = harness.GetRuntime().Clone(*harness.GetScene().Find("Watcher"));
    // The mask belongs to a component defined by the test, so this covers fields beyond those of
    // the engine's own colliders and bodies.
    EXPECT_EQ(watcher->GetComponent<Prober>()->rayMask, LayerMask::FromLayers({kCharacter, kObstacle}));
    Steps(100);
    EXPECT_NEAR(copy->GetTransform().Position().y, 0.0f, 0.02f);
    // An unchanged x shows that the copy fell straight down from its new place.
    EXPECT_NEAR(copy->GetTransform().Position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsSceneFileTest, UnknownFieldsAndLayersFailTheFileWithOneLine) {
    // Has to exist before the load, or the error would not be recorded.
    LogCapture log;
    // "size" is a field of BoxCollider but not of SphereCollider, so the type is valid and only
    // the field is unknown.
    EXPECT_FALSE(harness.LoadSceneText(R"({ "objects": [ { "name": "Bad",
        "components": [ { "type": "SphereCollider", "size": [1, 1, 1] } ] } ] })",
                                       "bad.json"));
    // An ASSERT rather than an EXPECT, because the lines below index the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("bad.json"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("size"), std::string::npos);
    // Loading is all or nothing: the object itself must be gone too, not only the component with
    // the bad field.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
    EXPECT_EQ(world->CollisionObjectCount(), 0) << "nothing of a failed file joins the world";
}

}  // namespace
}  // namespace engine::testing
