#include "core_extensions/annotations/particle_data.h"

#include <algorithm>
#include <vector>

#include "engine/core/field_hints.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace CoreExtensions {
namespace {

bool CheckAssigned(const engine::Handle<engine::ParticleSystem>& effect) {
    if (effect)
        return true;
    engine::Log::Error("Particle effect has not been assigned");
    return false;
}

// The clone's counterpart of `effect`: the effect at the same place among its object's effects.
engine::ParticleSystem* CounterpartIn(engine::GameObject& clone, engine::ParticleSystem& effect) {
    const std::vector<engine::ParticleSystem*> originals =
        effect.GetGameObject().GetComponents<engine::ParticleSystem>();
    const std::vector<engine::ParticleSystem*> copies = clone.GetComponents<engine::ParticleSystem>();
    const auto at = std::find(originals.begin(), originals.end(), &effect) - originals.begin();
    return static_cast<size_t>(at) < copies.size() ? copies[static_cast<size_t>(at)] : nullptr;
}

// Plays the clone and schedules its end; a clone that could not be made has already logged why.
void PlayForAWhile(engine::GameObject* clone, engine::ParticleSystem& effect, float lifeTime) {
    if (clone == nullptr)
        return;
    if (engine::ParticleSystem* copy = CounterpartIn(*clone, effect))
        copy->Play();
    clone->GetScene().Destroy(clone, lifeTime);
}

}  // namespace

void ParticleData::Play() const {
    if (!CheckAssigned(effect))
        return;
    effect->Play();
}

void ParticleData::CreateAndPlay(engine::Transform* parent) const {
    if (!CheckAssigned(effect))
        return;
    engine::GameObject* clone = effect->GetRuntime().Clone(effect->GetGameObject(), parent);
    PlayForAWhile(clone, *effect, lifeTime);
}

void ParticleData::CreateAndPlay(const glm::vec3& position, const glm::quat& rotation,
                                 engine::Transform* parent) const {
    if (!CheckAssigned(effect))
        return;
    engine::GameObject* clone = effect->GetRuntime().Clone(effect->GetGameObject(), parent);
    if (clone != nullptr)
        clone->GetTransform().SetPositionAndRotation(position, rotation);
    PlayForAWhile(clone, *effect, lifeTime);
}

void ParticleData::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("effect", effect, engine::HideInInspectorAttribute());
    visitor.Field("lifeTime", lifeTime, engine::HideInInspectorAttribute(), engine::MinAttribute(0.0f));
    // A negative lifetime would destroy each clone before it is seen; a file asking for one is refused.
    if (!(lifeTime >= 0.0f))
        visitor.RefuseField("lifeTime", "must be 0 or more, not " + engine::ShortestFloatText(lifeTime));
}

}  // namespace CoreExtensions
