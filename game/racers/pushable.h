#pragma once
// A crate of the level that stands still until a racer pushes it: while a racer is attached it gets a
// physics body, frozen against turning, and is driven along the track by the racer's steps. The object
// also carries its collider tagged "Pushable". A pushed crate that runs into a static solid (a wall, a
// block, a crate standing still) hard enough says so once per crash through OnStruckWallEvent.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/physics/rigid_body.h"

namespace game {

class BaseCharacter;

class Pushable : public engine::Component {
    ENGINE_COMPONENT("Pushable")
public:
    // The body added while a racer pushes; absent while the object stands still.
    engine::Handle<engine::RigidBody> body;
    // The least momentum (N·s) a crash into a static solid takes out of the crate to be heard: a crate of
    // 1 kg pushed at a run (2.5 m/s) crashes with 2.5, one nudged along at a walk with less than 1.
    float hitImpulse = 1.0f;

    // Raised inside the push step that finds the crate stopped by a static solid, with the momentum the
    // crash took (N·s); once per crash, not again while it is pressed against the wall.
    engine::Signal<Pushable&, float> OnStruckWallEvent;

    Pushable();

    void Reflect(engine::FieldVisitor& visitor) override;

    // A racer starts pushing: get or add the body and freeze its rotation. `owner` is not needed.
    void OnAttach(BaseCharacter& owner);
    // One push step: `direction` (unit length) times `speed` (world units).
    void Move(const glm::vec3& direction, float speed);
    // The racer let go: the body is destroyed one frame's duration later; the object stays where it is.
    void OnDetach();

private:
    void AttachBody();
    // Compares where the last push step took the crate with where it was sent.
    void FollowLastStep();
    void ForgetSteps();

    // The last push step: where the crate was, the move asked of it, and in which physics step.
    glm::vec3 stepStart{0.0f};
    glm::vec3 stepMove{0.0f};
    int64_t stepNumber = -1;
    // The speed (m/s) of its last free step, while it moves freely; a crash is measured against it.
    float approachSpeed = 0.0f;
    bool isApproaching = false;
};

}  // namespace game
