#include "game/racers/pushable.h"

#include <algorithm>

#include "core_extensions/extensions/component_extensions.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "game/racers/racer_links.h"

namespace game {
namespace {

// A step that took the crate less than this share of the way it was sent was stopped by something.
constexpr float kHeldShare = 0.5f;

}  // namespace

Pushable::Pushable() {
    RegisterOperation("OnDetach", [this] { OnDetach(); });
    RacerLinks::Connect(*this);
}

void Pushable::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("body", body);
    visitor.Field("hitImpulse", hitImpulse);
}

void Pushable::OnAttach(BaseCharacter& /*owner*/) {
    AttachBody();
    ForgetSteps();
}

void Pushable::Move(const glm::vec3& direction, float speed) {
    // The body may have been destroyed since the last attach (the racer let go and took hold again).
    if (!body)
        AttachBody();
    FollowLastStep();
    stepStart = body->Position();
    stepMove = direction * speed;
    stepNumber = engine::Time::PhysicsStepCount();
    body->MovePosition(stepStart + stepMove);
}

void Pushable::FollowLastStep() {
    const float asked = glm::length(stepMove);
    // Only the step just taken tells: after a pause in the pushing, the crate starts again from rest.
    if (stepNumber < 0 || engine::Time::PhysicsStepCount() != stepNumber + 1 || asked <= 0.0f) {
        isApproaching = false;
        return;
    }
    const glm::vec3 along = stepMove / asked;
    const float moved = glm::dot(body->Position() - stepStart, along);
    if (moved >= asked * kHeldShare) {
        approachSpeed = moved / engine::Time::kFixedDeltaTime;
        isApproaching = true;
        return;
    }
    // Stopped: a crash, if it came at speed and a static solid stands in the way (not a racer, not the
    // end of the push). Pressed on against the wall, it is not approaching any more: one crash is heard.
    if (!isApproaching)
        return;
    isApproaching = false;
    const float impulse =
        std::max(body->mass, 1e-4f) * (approachSpeed - std::max(moved, 0.0f) / engine::Time::kFixedDeltaTime);
    if (impulse < hitImpulse)
        return;
    engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    if (world != nullptr && world->IsHeldByStatic(*body, along))
        OnStruckWallEvent.Invoke(*this, impulse);
}

void Pushable::ForgetSteps() {
    stepNumber = -1;
    isApproaching = false;
}

void Pushable::OnDetach() {
    ForgetSteps();
    if (body)
        GetScene().Destroy(body.Get(), engine::Time::DeltaTime());
}

void Pushable::AttachBody() {
    // A body that is due for destruction is still found here, and is the one stored.
    engine::RigidBody* found = CoreExtensions::ComponentExtensions::AddIfNotExists<engine::RigidBody>(*this);
    found->constraints = engine::RigidBodyConstraints::FreezeRotation;
    body.Reset(found);
}

}  // namespace game
