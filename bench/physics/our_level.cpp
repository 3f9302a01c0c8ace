/*
 * Builds the level as scene objects and runs a race step on them in pieces the caller can time
 * apart. RequestMoves comes first, as it reads the feet the casts are planned from; RunQueries
 * then fills the result slots, one per query. ReadPoses and ReadFound belong between the casts and
 * StepWorld, because the step moves the shapes away from where the casts met them.
 */
#include "our_level.h"

#include "engine/core/game_object.h"

namespace bench {

OurLevel::OurLevel(const Level& level) {
    world = &harness.GetRuntime().AddSystem<engine::PhysicsWorld>();
    engine::GameObject& root = harness.GetScene().CreateObject("Level");
    // Counts up in creation order, statics, pushables, then racers, which is the numbering
    // LevelReference uses; reordering the loops below would make right hits look wrong.
    int32_t shape = 0;
    const auto addBox = [&](const LevelBox& box, const char* name) -> engine::GameObject& {
        engine::GameObject& object = harness.GetScene().CreateObject(name, &root.GetTransform());
        object.GetTransform().SetPosition(box.center);
        object.GetTransform().SetEulerAngles({0.0f, box.yaw, 0.0f});
        object.SetLayer(box.layer);
        auto* collider = object.AddComponent<engine::BoxCollider>();
        collider->size = box.size;
        shapeOf[collider] = shape++;
        return object;
    };
    for (const LevelBox& box : level.statics)
        addBox(box, "Static");
    for (const LevelBox& box : level.pushables) {
        engine::GameObject& object = addBox(box, "Pushable");
        auto* body = object.AddComponent<engine::RigidBody>();
        body->mass = kPushableMass;
        body->constraints = engine::RigidBodyConstraints::FreezeRotation;
        pushables.push_back(&object);
    }
    for (const glm::vec3& start : level.racers) {
        engine::GameObject& racer = harness.GetScene().CreateObject("Racer", &root.GetTransform());
        racer.GetTransform().SetPosition(start);
        racer.SetLayer(kCharacter);
        auto* capsule = racer.AddComponent<engine::CapsuleCollider>();
        // Lifts the capsule by 0.9 so that the object's position is the racer's feet.
        capsule->center = {0.0f, kRacerHeight * 0.5f, 0.0f};
        capsule->radius = kRacerRadius;
        capsule->height = kRacerHeight;
        shapeOf[capsule] = shape++;
        auto* body = racer.AddComponent<engine::RigidBody>();
        body->constraints = engine::RigidBodyConstraints::FreezeRotation;
        racers.push_back(body);
    }
    feet.resize(racers.size());
    // Sized once for a full step, so RunQueries can write by index without growing anything.
    hits.resize(QueriesPerStep(level));
    isHit.resize(hits.size());
}

void OurLevel::RequestMoves(int64_t step) {
    for (size_t i = 0; i < racers.size(); ++i) {
        engine::RigidBody& body = *racers[i];
        feet[i] = body.Position();
        // Landing steps, those before -150, only read the feet. After that each request is for 1.0
        // * 0.02 = 0.02 m from the position just read.
        if (step >= -kWarmUpSteps)
            body.MovePosition(feet[i] + Heading(i, step) * (kSpeed * kStep));
    }
}

void OurLevel::RunQueries(const std::vector<Query>& queries, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const Query& q = queries[i];
        const engine::LayerMask mask(q.mask);
        // Results go to the query's own index, so a step's casts may be split over several calls.
        // On a miss isHit decides, and hits[i] is not to be read.
        isHit[i] = q.radius > 0.0f
                       ? world->SphereCast(q.origin, q.radius, q.direction, q.length, mask, hits[i])
                       : world->Raycast(q.origin, q.direction, q.length, mask, hits[i]);
    }
}

void OurLevel::StepWorld() {
    world->Step(kStep);
}

void OurLevel::ReadPoses(LevelPoses& poses) const {
    // The feet RequestMoves read, not a fresh reading, since the casts were planned from those.
    poses.feet = feet;
    poses.pushableCenters.clear();
    poses.pushableAxes.clear();
    for (const engine::GameObject* object : pushables) {
        poses.pushableCenters.push_back(object->GetTransform().Position());
        poses.pushableAxes.push_back(glm::mat3_cast(object->GetTransform().Rotation()));
    }
    poses.racerBottoms.clear();
    poses.racerTops.clear();
    const glm::vec3 middle(0.0f, kRacerHeight * 0.5f, 0.0f);
    // Half the segment without the round caps: 0.9 - 0.35 = 0.55, which puts an upright racer's
    // ends 0.35 and 1.45 above its feet.
    const glm::vec3 half(0.0f, kRacerHeight * 0.5f - kRacerRadius, 0.0f);
    for (const engine::RigidBody* body : racers) {
        const engine::Transform& transform = body->GetTransform();
        const glm::vec3 center = transform.Position() + transform.Rotation() * middle;
        poses.racerBottoms.push_back(center - transform.Rotation() * half);
        poses.racerTops.push_back(center + transform.Rotation() * half);
    }
}

void OurLevel::ReadFound(std::vector<Found>& found) const {
    // Resets each entry, so a miss stays a default Found and nothing lingers from the step before.
    found.assign(hits.size(), Found{});
    for (size_t i = 0; i < hits.size(); ++i) {
        if (isHit[i] == 0u)
            continue;
        const engine::Collider* collider = hits[i].collider.Get();
        const auto shape = shapeOf.find(collider);
        // A collider missing from the map becomes -1, which LevelReference::Check reports as a
        // shape the level does not have.
        found[i] = {true, hits[i].distance, hits[i].point, shape != shapeOf.end() ? shape->second : -1};
    }
}

}  // namespace bench
