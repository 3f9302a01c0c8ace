#include "game/racers/pushable.h"

#include "core_extensions/extensions/component_extensions.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace game {

Pushable::Pushable() {
    RegisterOperation("OnDetach", [this] { OnDetach(); });
}

void Pushable::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("body", body);
}

void Pushable::OnAttach(BaseCharacter& /*owner*/) {
    AttachBody();
}

void Pushable::Move(const glm::vec3& direction, float speed) {
    // The body may have been destroyed since the last attach (the racer let go and took hold again).
    if (!body)
        AttachBody();
    body->MovePosition(body->Position() + direction * speed);
}

void Pushable::OnDetach() {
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
