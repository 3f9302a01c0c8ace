#pragma once
// A runtime with a real PhysicsWorld stepping once per frame, and small builders for test scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/core/time.h"
#include "engine/physics/register_physics_components.h"

namespace engine::testing {

// Moves its body by a fixed offset in every physics step, the way the racers move.
class StepMover : public Component {
    ENGINE_COMPONENT("TestStepMover")
public:
    glm::vec3 stepOffset{0.0f};
    void OnPhysicsStep() override {
        if (auto* body = GetGameObject().GetComponent<RigidBody>())
            body->MovePosition(body->Position() + stepOffset);
    }
};

// Writes down every trigger contact its object receives: "<other object>/<other collider type>".
class ContactRecorder : public Component {
    ENGINE_COMPONENT("TestContactRecorder")
public:
    std::vector<std::string> contacts;
    void OnTriggerContact(Component& other) override {
        contacts.push_back(other.GetGameObject().Name() + "/" + std::string(other.TypeName()));
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr int32_t kCharacter = 10;
    static constexpr int32_t kObstacle = 11;
    static constexpr int32_t kGround = 12;

    Harness harness;
    PhysicsWorld* world = nullptr;

    PhysicsFixture() {
        // One physics step per frame keeps step counts exact.
        harness.GetRuntime().SetHeadlessDelta(Time::kFixedDeltaTime);
        world = &harness.GetRuntime().AddSystem<PhysicsWorld>();
        RegisterPhysicsComponents(harness.Components());
    }

    void Steps(int count) { harness.Advance(count); }

    GameObject& Object(const std::string& name, const glm::vec3& position, int32_t layer = 0) {
        GameObject& object = harness.GetScene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }

    BoxCollider& Box(GameObject& object, const glm::vec3& size, bool isTrigger = false) {
        auto* box = object.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = isTrigger;
        return *box;
    }

    SphereCollider& Sphere(GameObject& object, float radius, bool isTrigger = false) {
        auto* sphere = object.AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = isTrigger;
        return *sphere;
    }

    // A racer: a capsule 1.8 tall and 0.35 in radius standing on its object's origin, upright.
    RigidBody& Racer(GameObject& object, float mass = 1.0f, float drag = 0.0f) {
        auto* capsule = object.AddComponent<CapsuleCollider>();
        capsule->center = {0.0f, 0.9f, 0.0f};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        auto* body = object.AddComponent<RigidBody>();
        body->mass = mass;
        body->drag = drag;
        body->constraints = RigidBodyConstraints::FreezeRotation;
        return *body;
    }

    // A 40 by 40 floor whose top is at y = 0.
    GameObject& Ground() {
        GameObject& ground = Object("Ground", {0.0f, -0.5f, 0.0f}, kGround);
        Box(ground, {40.0f, 1.0f, 40.0f});
        return ground;
    }
};

}  // namespace engine::testing
