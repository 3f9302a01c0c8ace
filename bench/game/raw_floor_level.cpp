/*
 * Copies a loaded level's colliders, racers, ray fans and timings into a plain FloorLevel, then
 * races them in a bare Bullet world. ReadFloorLevel needs the running game; RawFloorWorld works
 * from the copy and carries the source collider pointers only as labels for hits, so they must not
 * be followed once the runtime is gone. Each Step drives the bodies, moves their triggers,
 * simulates, looks for finish contacts and then casts the fans and probes that are due. Rays and
 * probes all pass through Cast, which counts them and walks the broadphase with an ExactCast.
 */
#include "raw_floor_level.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/detail/shape_queries.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigid_body.h"
#include "game/racers/ai.h"
#include "game/racers/base_character.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/looker.h"

namespace bench {
namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;
// The turns of the watcher are absolute: yaw 180 faces the track.
constexpr float kFacingYaw = 180.0f;
// The cone looks for ground this far above and below a ray's end.
constexpr float kGroundProbeReach = 3.0f;
// Each halving costs one or no ground ray; seven narrow the edge to 1/128 of the ray, about 8 cm
// on a 10 m ray.
constexpr int32_t kGroundEdgeSteps = 7;

// Filter groups by kind, as the game's physics layer forms pairs; static solids on a layer the racers'
// triggers skip get a group of their own that the triggers' mask leaves out.
constexpr int kStaticSolid = 1;
constexpr int kDynamic = 2;
constexpr int kKinematic = 4;
constexpr int kStaticTrigger = 8;
constexpr int kBodyTrigger = 16;
constexpr int kSkippedStatic = 32;
// The six groups together: 1 + 2 + 4 + 8 + 16 + 32. A new group must be added here too, or objects
// with this mask will not meet it.
constexpr int kAll = 63;

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Rounds to the nearest whole step but never below one, so the result can serve as a divisor. With
// a step of 0.02 s, 0.3 s gives 15, and 0.005 s rounds to 0 and is raised to 1.
int32_t Steps(float seconds) {
    return std::max(1, static_cast<int32_t>(std::lround(seconds / kStep)));
}

// Bullet's capsules take the full distance between the two cap centres, hence twice the half
// height. An axis other than 0 or 2 gives the upright capsule along y.
std::unique_ptr<btCollisionShape> MakeShape(const engine::ColliderGeometry& geometry) {
    switch (geometry.shape) {
        case engine::ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBullet(geometry.halfExtents));
        case engine::ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(geometry.radius);
        case engine::ColliderShape::Capsule:
            if (geometry.axis == 0)
                return std::make_unique<btCapsuleShapeX>(geometry.radius, 2.0f * geometry.halfHeight);
            if (geometry.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(geometry.radius, 2.0f * geometry.halfHeight);
            return std::make_unique<btCapsuleShape>(geometry.radius, 2.0f * geometry.halfHeight);
    }
    return nullptr;
}

// A ray, or a sphere swept along it, walked through Bullet's broadphase tree, each solid on the mask's
// layers (an object's layer is its user index) that the tree offers tested exactly for its shape; the
// nearest hit is kept and shortens the walk.
struct ExactCast final : btBroadphaseRayCallback {
    btVector3 origin;
    btVector3 direction;  // unit
    // Zero makes the cast a plain ray.
    float radius = 0.0f;
    float length = 0.0f;
    uint32_t layers = 0;
    // Starts at the full length and only shrinks. It is handed to each shape test as the reach, so
    // later shapes are tested only as far as the best hit so far.
    float nearest = 0.0f;
    const btCollisionObject* hitObject = nullptr;

    ExactCast(const btVector3& from, const btVector3& unit, float castRadius, float castLength, uint32_t mask)
        : origin(from), direction(unit), radius(castRadius), length(castLength), layers(mask), nearest(castLength) {
        // Bullet's tree tests its boxes with these inverses and signs. A zero component gets a
        // huge inverse instead of a division by zero: direction (0, 0, -1) gives inverses (large,
        // large, -1) and signs (0, 0, 1).
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = unit[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f ? 1u : 0u;
        }
        // The limit is a distance along the ray, which equals the length only because the
        // direction is a unit vector.
        m_lambda_max = castLength;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int layer = object->getUserIndex();
        // Triggers have no contact response, so casts pass through them. The range check comes
        // before the shift because shifting 32 bits by a negative amount or by 32 and more is
        // undefined.
        if (!object->hasContactResponse() || layer < 0 || layer >= 32 ||
            (layers >> static_cast<uint32_t>(layer) & 1u) == 0u) {
            return true;
        }
        const btTransform& placed = object->getWorldTransform();
        const btCollisionShape* shape = object->getCollisionShape();
        engine::detail::ShapeHit hit;
        bool isHit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                // Bullet stores a box shrunk by its collision margin; this call gives back the
                // full half extents that MakeShape passed in.
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                isHit = engine::detail::SphereCastBox(origin, radius, direction, nearest, placed, half, hit);
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                isHit = engine::detail::SphereCastSphere(origin, radius, direction, nearest, placed.getOrigin(),
                                                         static_cast<const btSphereShape*>(shape)->getRadius(), hit);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                // The capsule is tested as a segment with a radius. With up axis 1 and half height
                // 0.5, the local ends are (0, -0.5, 0) and (0, 0.5, 0), which the object's
                // transform then places in the world.
                btVector3 axis(0, 0, 0);
                axis[capsule->getUpAxis()] = capsule->getHalfHeight();
                isHit = engine::detail::SphereCastCapsule(origin, radius, direction, nearest,
                                                          placed(-axis), placed(axis), capsule->getRadius(), hit);
                break;
            }
            default:
                break;
        }
        // The comparison is strict: of two equal distances the first one offered stays, and a hit
        // at exactly the full length does not count.
        if (isHit && hit.distance < nearest) {
            nearest = hit.distance;
            hitObject = object;
            m_lambda_max = nearest;
        }
        return true;
    }
};

// Reads a component's own numbers by their field names, as a scene file names them: the top-level floats,
// and the layer bits of its records (a ray mask).
class FieldReader final : public engine::FieldVisitor {
public:
    // The maps are filled while the reader is constructed, so the component is not needed
    // afterwards.
    explicit FieldReader(engine::Component& component) { component.Reflect(*this); }
    // at() throws on an unknown name, so a renamed field stops the run instead of reading as zero.
    float Float(const std::string& name) const { return floats.at(name); }
    uint32_t Mask(const std::string& name) const { return static_cast<uint32_t>(masks.at(name)); }

    void Visit(std::string_view name, float& value) override {
        if (record.empty())
            floats[std::string(name)] = value;
    }
    void Visit(std::string_view name, int32_t& value) override {
        // Stored under the record's name, not its own: a record "rayMask" holding bits 256 becomes
        // masks["rayMask"] = 256.
        if (!record.empty() && name == "bits")
            masks[record] = value;
    }
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void Visit(std::string_view, glm::quat&) override {}
    void Visit(std::string_view, engine::TemplateRef&) override {}
    void Visit(std::string_view, engine::SceneEvent&) override {}
    void VisitReference(std::string_view, engine::ReferenceField&) override {}
    bool BeginRecord(std::string_view name) override {
        // Refuses nested records, nameless ones and those inside lists. At most one record is open
        // at a time, which is why a single string can hold its name and EndRecord can simply clear
        // it.
        if (!record.empty() || name.empty() || lists > 0)
            return false;
        record = std::string(name);
        return true;
    }
    void EndRecord() override { record.clear(); }
    size_t BeginList(std::string_view, size_t currentSize) override {
        ++lists;
        // The size goes back unchanged because this visitor only reads.
        return currentSize;
    }
    void EndList() override { --lists; }

private:
    std::map<std::string, float> floats;
    std::map<std::string, int32_t> masks;
    std::string record;
    // A depth rather than a flag, so that leaving an inner list does not look like leaving the
    // outer one.
    int32_t lists = 0;
};

}  // namespace

FloorLevel ReadFloorLevel(engine::Runtime& runtime) {
    FloorLevel level;
    engine::Scene& scene = runtime.GetScene();
    std::map<const engine::GameObject*, int32_t> racerOf;
    // Racers are collected before the colliders, which look up their racer's index in this map. A
    // racer without a rigid body is left out, and its colliders are then treated like the rest of
    // the level.
    for (game::BaseCharacter* racer : scene.FindAll<game::BaseCharacter>()) {
        const engine::RigidBody* body = racer->GetGameObject().GetComponent<engine::RigidBody>();
        if (body == nullptr)
            continue;
        racerOf[&racer->GetGameObject()] = static_cast<int32_t>(level.racers.size());
        const FieldReader fields(*racer);
        level.racers.push_back({body->mass, body->drag, body->angularDrag, static_cast<int32_t>(body->constraints),
                                fields.Float("regularMovementSpeed")});
    }
    for (engine::Collider* collider : scene.FindAll<engine::Collider>()) {
        const engine::GameObject& object = collider->GetGameObject();
        const engine::Transform& transform = object.GetTransform();
        FloorShape shape;
        shape.source = collider;
        // The object's world scale is worked into the geometry here, so the Bullet shapes need no
        // scaling of their own.
        shape.geometry = collider->Geometry(transform.LossyScale());
        shape.position = transform.Position();
        shape.rotation = transform.Rotation();
        shape.layer = object.Layer();
        shape.isTrigger = collider->isTrigger;
        shape.ignoredStaticLayers = collider->ignoredStaticLayers.Bits();
        // Only colliders on the racer's own object match; one on a child object gets -1.
        const auto racer = racerOf.find(&object);
        shape.racer = racer != racerOf.end() ? racer->second : -1;
        shape.isFinish = object.CompareTag("Finish");
        // If several colliders carry the tag, the last one sets the target.
        if (shape.isFinish)
            level.finish = shape.position;
        level.shapes.push_back(shape);
    }
    level.groundMask = engine::LayerMask::FromNames({"Ground"}).Bits();
    // The first AI found supplies the probe settings for all racers.
    if (game::AI* ai = scene.FindFirst<game::AI>()) {
        const FieldReader fields(*ai);
        level.probeRadius = fields.Float("castSphereRadius");
        level.probeLength = fields.Float("maxRayDistance");
        level.probeMask = fields.Mask("rayMask");
        level.probeSteps = Steps(fields.Float("directionCheckFrequency"));
    }
    if (const game::Looker* looker = scene.FindFirst<game::Looker>(); looker != nullptr && looker->rayPoint) {
        const glm::vec3 eyes = looker->rayPoint->Position();
        // The eye position is taken once, at this moment; both fans keep it for the whole run.
        level.watcher = {eyes, kFacingYaw, looker->rayAngle, looker->rayCount, looker->maxRayDistance,
                         looker->rayMask.Bits()};
        if (const game::FieldOfView* cone = looker->fieldOfView.Get()) {
            level.cone = {eyes, kFacingYaw, cone->rayAngle, cone->rayCount, cone->maxRayDistance,
                          cone->rayMask.Bits()};
        }
        // The middle of each range stands in for the game's varying times, so every raw race has
        // the same rhythm: 2 to 4 s becomes 3 s.
        const auto middle = [](const CoreExtensions::FloatRange& range) { return 0.5f * (range.min + range.max); };
        level.waitSteps = Steps(middle(looker->checkSequenceFrequency));
        // A look is the wind-up, two turns, and a blend and a delay for each look of the first set
        // only. Wind-up 1 s, turns of 0.5 s and two looks of 0.4 + 0.6 s make 1 + 1 + 2 = 4 s.
        float look = middle(looker->windUpDuration) + 2.0f * looker->turnDuration;
        if (!looker->lookAroundSets.empty()) {
            for (const game::LookSet& set : looker->lookAroundSets.front().lookSets)
                look += set.blendDuration + looker->lookSetChangeDelay;
        }
        level.lookSteps = Steps(look);
    }
    return level;
}

RawFloorWorld::RawFloorWorld(const FloorLevel& floor) : level(floor) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static things are bounded once, not every step.
    world.setForceUpdateAllAabbs(false);
    // One union for the whole level, as there is only one group for skipped statics. This relies
    // on the triggers that skip anything skipping the same layers.
    uint32_t skipped = 0;
    for (const FloorShape& shape : level.shapes)
        skipped |= shape.ignoredStaticLayers;
    racers.resize(level.racers.size());
    for (size_t i = 0; i < level.racers.size(); ++i) {
        const FloorRacer& racer = level.racers[i];
        racers[i].speed = racer.speed;
    }
    // Bodies first, so their triggers can be told to ignore them.
    for (const FloorShape& shape : level.shapes) {
        if (shape.racer < 0 || shape.isTrigger)
            continue;
        const FloorRacer& settings = level.racers[static_cast<size_t>(shape.racer)];
        Racer& racer = racers[static_cast<size_t>(shape.racer)];
        shapes.push_back(MakeShape(shape.geometry));
        btCollisionShape& collision = *shapes.back();
        btVector3 inertia(0, 0, 0);
        collision.calculateLocalInertia(settings.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(settings.mass, nullptr, &collision, inertia);
        // Bullet multiplies the velocity by (1 - damping)^dt each step. This value makes that
        // factor exactly 1 / (1 + drag * dt): drag 5 with a 0.02 s step keeps 1 / 1.1, about 91 %,
        // of the speed per step.
        const auto damping = [](float drag) {
            return drag > 0.0f ? 1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep) : 0.0f;
        };
        info.m_linearDamping = damping(settings.drag);
        info.m_angularDamping = damping(settings.angularDrag);
        info.m_linearSleepingThreshold = 0.02f;
        info.m_angularSleepingThreshold = 0.02f;
        // A body's origin is its collider's centre, not the object's own origin; RacerFeet takes
        // this offset off again.
        racer.bodyOffset = ToBullet(shape.geometry.center);
        info.m_startWorldTransform =
            btTransform(btQuaternion(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w),
                        ToBullet(shape.position + shape.rotation * shape.geometry.center));
        auto body = std::make_unique<btRigidBody>(info);
        // Gives the factor for one axis: 0 when it is frozen, 1 when free. A racer with only
        // FreezePositionY set gets the linear factor (1, 0, 1).
        const auto is = [&](engine::RigidBodyConstraints c) {
            return (settings.constraints & static_cast<int32_t>(c)) != 0 ? 0.0f : 1.0f;
        };
        using C = engine::RigidBodyConstraints;
        body->setLinearFactor({is(C::FreezePositionX), is(C::FreezePositionY), is(C::FreezePositionZ)});
        body->setAngularFactor({is(C::FreezeRotationX), is(C::FreezeRotationY), is(C::FreezeRotationZ)});
        // ExactCast reads the layer from the user index, and Cast returns the collider from the
        // user pointer.
        body->setUserIndex(shape.layer);
        body->setUserPointer(const_cast<engine::Collider*>(shape.source));
        racer.body = body.get();
        const glm::vec3 toFinish = level.finish - shape.position;
        const glm::vec3 flat(toFinish.x, 0.0f, toFinish.z);
        // The heading is fixed here for the whole race. A racer level with the finish in x and z
        // has no heading to normalize and would get NaN, so it runs along +z.
        racer.direction = glm::length(flat) > 0.0f ? glm::normalize(flat) : glm::vec3(0.0f, 0.0f, 1.0f);
        world.addRigidBody(body.get(), kDynamic, kAll);
        // The racer carries its own gravity: none.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Comes after addRigidBody, which gives a body the world's gravity as long as the flag is
        // not set.
        body->setGravity(btVector3(0, 0, 0));
        objects.push_back(std::move(body));
    }
    for (const FloorShape& shape : level.shapes) {
        if (shape.racer >= 0 && !shape.isTrigger)
            continue;
        shapes.push_back(MakeShape(shape.geometry));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setUserIndex(shape.layer);
        object->setUserPointer(const_cast<engine::Collider*>(shape.source));
        const btTransform placed(
            btQuaternion(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w),
            ToBullet(shape.position + shape.rotation * shape.geometry.center));
        // Placed before it is added, because Bullet computes the bounds on adding and those of
        // static objects are not refreshed later.
        object->setWorldTransform(placed);
        int group = kStaticSolid;
        int mask = kDynamic | kBodyTrigger;
        if (shape.racer >= 0) {
            // A racer's trigger: kinematic, it follows its body every step and meets everything but its
            // own body and the static solids it skips.
            Racer& racer = racers[static_cast<size_t>(shape.racer)];
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Only active objects get new bounds each step, so a trigger that fell asleep would
            // leave its bounds behind.
            object->forceActivationState(DISABLE_DEACTIVATION);
            // Each object keeps its own ignore list, so both are told. The body must exist by now,
            // which means that a racer with a trigger also needs a solid collider on the same
            // object.
            object->setIgnoreCollisionCheck(racer.body, true);
            racer.body->setIgnoreCollisionCheck(object.get(), true);
            racer.trigger = object.get();
            // Relative to the body's centre, since Step places the trigger from the body's
            // transform. A trigger centre of (0, 1.2, 0.5) and a body centre of (0, 1, 0) give (0,
            // 0.2, 0.5).
            racer.triggerOffset = ToBullet(shape.geometry.center) - racer.bodyOffset;
            group = kBodyTrigger;
            mask = shape.ignoredStaticLayers != 0 ? kAll & ~kSkippedStatic : kAll;
        } else if (shape.isTrigger) {
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object->forceActivationState(ISLAND_SLEEPING);
            group = kStaticTrigger;
            mask = kDynamic | kKinematic | kBodyTrigger;
            if (shape.isFinish)
                finishObject = object.get();
        } else {
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            // Asleep from the start, so the step skips its bounds; a moving racer still collides
            // with it, because one active partner is enough.
            object->forceActivationState(ISLAND_SLEEPING);
            if (shape.layer >= 0 && shape.layer < 32 && (skipped >> static_cast<uint32_t>(shape.layer) & 1u) != 0u) {
                group = kSkippedStatic;
                // Bullet pairs two objects only if each one's mask holds the other's group, so
                // leaving the triggers out here hides these solids from them.
                mask = kDynamic;
            }
        }
        world.addCollisionObject(object.get(), group, mask);
        objects.push_back(std::move(object));
    }
}

RawFloorWorld::~RawFloorWorld() {
    // Everything leaves the world before the objects are destroyed. Bodies need their own call
    // because the dynamics world lists them separately as well.
    for (auto& object : objects) {
        if (auto* body = btRigidBody::upcast(object.get()))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(object.get());
    }
}

glm::vec3 RawFloorWorld::RacerFeet(size_t racer) const {
    // The offset is subtracted without rotation, which holds while the racer stays upright and its
    // collider is centred above its feet.
    return ToGlm(racers[racer].body->getWorldTransform().getOrigin() - racers[racer].bodyOffset);
}

FloorHit RawFloorWorld::Ray(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t mask) {
    return Cast(origin, direction, 0.0f, length, mask);
}

FloorHit RawFloorWorld::Probe(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t mask) {
    return Cast(origin, direction, level.probeRadius, length, mask);
}

FloorHit RawFloorWorld::Cast(const glm::vec3& origin, const glm::vec3& direction, float radius, float length,
                             uint32_t mask) {
    ++raysCast;
    const btVector3 from = ToBullet(origin);
    // Callers may pass a direction of any length except zero; normalized, it makes the hit
    // distance a length in metres.
    const btVector3 unit = ToBullet(glm::normalize(direction));
    ExactCast cast(from, unit, radius, length, mask);
    const btVector3 reach(radius, radius, radius);
    // The boxes are widened by the radius, so the tree also offers shapes that the centre line
    // misses but the sphere touches.
    broadphase.rayTest(from, from + unit * length, cast, -reach, reach);
    if (cast.hitObject == nullptr)
        return {};
    return {true, cast.nearest, static_cast<const engine::Collider*>(cast.hitObject->getUserPointer())};
}

bool RawFloorWorld::HasGroundUnder(const glm::vec3& point) {
    // With no ground layer, every point counts as having ground and no ray is spent.
    if (level.groundMask == 0)
        return true;
    return Ray(point + glm::vec3(0.0f, kGroundProbeReach, 0.0f), {0.0f, -1.0f, 0.0f}, 2.0f * kGroundProbeReach,
               level.groundMask)
        .isHit;
}

// The hits matter only for which further rays they lead to. With the ground check, a ray ending
// above ground costs 2 casts; one ending past the edge costs 10: itself, one under the end, one
// under the origin and seven halvings.
void RawFloorWorld::CastFan(const FloorFan& fan, bool checksGround) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int32_t i = 0; i < fan.count; ++i) {
        const glm::vec3 direction =
            game::detail::FanDirection(fan.yaw, up, game::detail::FanAngle(i, fan.count, fan.halfAngle));
        const FloorHit hit = Ray(fan.origin, direction, fan.length, fan.mask);
        if (!checksGround)
            continue;
        const glm::vec3 end = fan.origin + direction * (hit.isHit ? hit.distance : fan.length);
        // As the cone does: an end with no ground under it is pulled back to the ground's edge.
        if (HasGroundUnder(end) || !HasGroundUnder(fan.origin))
            continue;
        // Fractions of the way from the origin to the end: there is ground at `over` and none at
        // `past`. The two checks above establish this, and each halving keeps it.
        float over = 0.0f;
        float past = 1.0f;
        for (int32_t step = 0; step < kGroundEdgeSteps; ++step) {
            const float middle = 0.5f * (over + past);
            if (HasGroundUnder(fan.origin + (end - fan.origin) * middle))
                over = middle;
            else
                past = middle;
        }
    }
}

void RawFloorWorld::Step(int64_t step, bool castsCone) {
    for (Racer& racer : racers) {
        // The speed is in metres per step, so it is divided by the step: 0.1 m per step at 0.02 s
        // is 5 m/s.
        const btVector3 velocity =
            racer.isFinished ? btVector3(0, 0, 0) : ToBullet(racer.direction * (racer.speed / kStep));
        // Setting a velocity directly bypasses the body's linear factor, so frozen axes are
        // cleared by hand.
        racer.body->setLinearVelocity(velocity * racer.body->getLinearFactor());
        // A racer held up against an obstacle may fall asleep, and setting a velocity does not
        // wake it.
        if (!racer.isFinished)
            racer.body->activate();
        // Bullet does not carry the trigger along with the body. It is placed before the
        // simulation, so this step's contacts see it where the body stands at the start of the
        // step.
        if (racer.trigger != nullptr) {
            btTransform placed = racer.body->getWorldTransform();
            placed.setOrigin(placed.getOrigin() + placed.getBasis() * racer.triggerOffset);
            racer.trigger->setWorldTransform(placed);
        }
    }
    // Zero substeps makes Bullet advance once by exactly the time given, with no leftover time
    // carried into the next call.
    world.stepSimulation(kStep, 0, kStep);
    // A trigger meets the finish where their manifold has a point.
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // A manifold can exist as soon as the bounds overlap; without points the shapes do not
        // touch.
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a != finishObject && b != finishObject)
            continue;
        const btCollisionObject* other = a == finishObject ? b : a;
        for (Racer& racer : racers) {
            // The flag keeps a racer that stays in contact from being counted again in later
            // steps. From the next step on it stands still and no longer probes.
            if (!racer.isFinished && racer.trigger == other) {
                racer.isFinished = true;
                ++finished;
            }
        }
    }
    if (castsCone)
        CastFan(level.cone, true);
    const int64_t cycle = level.waitSteps + level.lookSteps;
    // The wait comes first in each cycle: with 100 steps of waiting and 50 of looking, steps 0 to
    // 99 cast nothing and 100 to 149 cast the fan. The test for a positive cycle guards the
    // remainder against division by zero.
    if (cycle > 0 && step % cycle >= level.waitSteps)
        CastFan(level.watcher, false);
    // All unfinished racers probe on the same steps: with a count of 15, on steps 0, 15, 30 and so
    // on.
    if (level.probeSteps > 0 && step % level.probeSteps == 0) {
        for (size_t i = 0; i < racers.size(); ++i) {
            if (racers[i].isFinished)
                continue;
            const glm::vec3 origin = RacerFeet(i) + glm::vec3(0.0f, 1.0f, 0.0f);
            // Unlike the fixed heading, this is taken from where the racer stands now and keeps
            // its height difference.
            const glm::vec3 toFinish = level.finish - RacerFeet(i);
            Probe(origin, racers[i].direction, level.probeLength, level.probeMask);
            Probe(origin, toFinish, level.probeLength, level.probeMask);
        }
    }
}

}  // namespace bench
