#pragma once
// A crate of the level that stands still until a racer pushes it: while a racer is attached it gets a
// physics body, frozen against turning, and is driven along the track by the racer's steps. The object
// also carries its collider tagged "Pushable".

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"

namespace game {

class BaseCharacter;

class Pushable : public engine::Component {
    ENGINE_COMPONENT("Pushable")
public:
    // The body added while a racer pushes; absent while the object stands still.
    engine::Handle<engine::RigidBody> body;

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
};

}  // namespace game
