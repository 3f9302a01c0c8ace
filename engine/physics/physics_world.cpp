#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_record.h"
#include "engine/physics/detail/shape_queries.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using detail::BlockingContact;
using detail::Pose;
using detail::Proxy;
using detail::ProxyKind;
using detail::ShapeHit;
using detail::ShapePart;

namespace {

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool IsUniform(const glm::vec3& s) {
    return s.x == s.y && s.y == s.z;
}

struct ComposedPose {
    Pose pose;
    // The world matrix holds a shear (a non-uniform scale above a rotation): children's positions then
    // need the full matrices.
    bool isSheared = false;
};

// The pose of `transform` under a parent whose world pose is `above`.
ComposedPose Below(const ComposedPose& above, const Transform& transform) {
    ComposedPose result;
    result.pose.position =
        above.isSheared
            ? transform.Position()
            : above.pose.position + above.pose.rotation * (above.pose.scale * transform.LocalPosition());
    result.pose.rotation = glm::normalize(above.pose.rotation * transform.LocalRotation());
    result.pose.scale = above.pose.scale * transform.LocalScale();
    result.isSheared = above.isSheared || (!IsUniform(above.pose.scale) &&
                                           transform.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return result;
}

// World pose by composing local poses up the chain: the same values Transform computes, without building
// matrices, as long as no ancestor's matrix is sheared.
ComposedPose Compose(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr)
        return {{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()}, false};
    return Below(Compose(*parent), transform);
}

// Sets a transform's world pose and returns its pose as Compose reads it back.
Pose WriteWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr) {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    }
    const ComposedPose above = Compose(*parent);
    const glm::vec3& s = above.pose.scale;
    if (above.isSheared || std::abs(s.x) < 1e-12f || std::abs(s.y) < 1e-12f || std::abs(s.z) < 1e-12f) {
        transform.SetPositionAndRotation(position, rotation);
    } else {
        const glm::quat inverse = glm::inverse(above.pose.rotation);
        transform.SetLocalPosition((inverse * (position - above.pose.position)) / s);
        transform.SetLocalRotation(inverse * rotation);
    }
    return Below(above, transform).pose;
}

btTransform ProxyTransform(const Pose& pose, const glm::vec3& offset) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position + pose.rotation * offset));
}

int32_t Group(ProxyKind kind) {
    return static_cast<int32_t>(kind);
}

// Which kinds meet: bodies meet everything, static colliders and static triggers meet only what moves,
// kinematic bodies meet dynamic bodies and triggers. Two static things never pair.
int32_t Mask(ProxyKind kind) {
    constexpr int32_t kAll = 31;
    const auto bit = [](ProxyKind k) { return static_cast<int32_t>(k); };
    switch (kind) {
        case ProxyKind::StaticSolid:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::BodyTrigger);
        case ProxyKind::DynamicSolid:
            return kAll;
        case ProxyKind::KinematicSolid:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::StaticTrigger) | bit(ProxyKind::BodyTrigger);
        case ProxyKind::StaticTrigger:
            return bit(ProxyKind::DynamicSolid) | bit(ProxyKind::KinematicSolid) |
                   bit(ProxyKind::BodyTrigger);
        case ProxyKind::BodyTrigger:
            return kAll;
    }
    return 0;
}

Proxy* ProxyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

// Bullet's pair test by groups, and never two parts of the same scene object (a body and its triggers).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const Proxy* first = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Proxy* second = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        return first == nullptr || second == nullptr || first->record != second->record;
    }
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry) {
    switch (geometry.shape) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBullet(geometry.halfExtents));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(geometry.radius);
        case ColliderShape::Capsule:
            if (geometry.axis == 0)
                return std::make_unique<btCapsuleShapeX>(geometry.radius, 2.0f * geometry.halfHeight);
            if (geometry.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(geometry.radius, 2.0f * geometry.halfHeight);
            return std::make_unique<btCapsuleShape>(geometry.radius, 2.0f * geometry.halfHeight);
    }
    return std::make_unique<btSphereShape>(geometry.radius);
}

float Volume(const ColliderGeometry& geometry) {
    constexpr float kPi = 3.14159265f;
    const float r = geometry.radius;
    switch (geometry.shape) {
        case ColliderShape::Box:
            return 8.0f * geometry.halfExtents.x * geometry.halfExtents.y * geometry.halfExtents.z;
        case ColliderShape::Sphere:
            return 4.0f / 3.0f * kPi * r * r * r;
        case ColliderShape::Capsule:
            return 4.0f / 3.0f * kPi * r * r * r + kPi * r * r * 2.0f * geometry.halfHeight;
    }
    return 0.0f;
}

btVector3 Factors(RigidBodyConstraints constraints, RigidBodyConstraints x, RigidBodyConstraints y,
                  RigidBodyConstraints z) {
    return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
            HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

uint64_t ContactKey(int32_t a, int32_t b) {
    const auto low = static_cast<uint32_t>(std::min(a, b));
    const auto high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

Collider* PartCollider(const Proxy& proxy, int index) {
    if (proxy.parts.empty())
        return nullptr;
    if (proxy.parts.size() == 1)
        return proxy.parts[0].collider;
    if (index < 0 || static_cast<size_t>(index) >= proxy.parts.size())
        return nullptr;
    return proxy.parts[static_cast<size_t>(index)].collider;
}

// Moves of fewer metres than this count as none.
constexpr float kStill = 1e-7f;

}  // namespace

struct PhysicsWorld::Impl {
    struct TriggerContact {
        uint64_t key = 0;
        Handle<Collider> first;  // the collider with the lower instance number
        Handle<Collider> second;
        bool operator<(const TriggerContact& other) const { return key < other.key; }
    };
    struct StackEntry {
        const btDbvtNode* node;
        float enter;
    };
    struct Cast {
        btVector3 origin;
        btVector3 direction;
        btVector3 inverse;
        float radius = 0.0f;
        uint32_t mask = 0;
        float best = 0.0f;
        bool isFound = false;
        ShapeHit hit;
        Collider* collider = nullptr;
    };

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    PairFilter filter;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Stands in for the shape of a body without solid colliders (it then meets nothing).
    btSphereShape placeholder{0.1f};
    glm::vec3 gravity = kDefaultGravity;
    std::vector<std::unique_ptr<PhysicsRecord>> records;   // in the order they came
    std::unordered_map<int32_t, PhysicsRecord*> byObject;  // lookup only, never walked
    std::vector<PhysicsRecord*> dirty;
    std::vector<TriggerContact> contacts;  // sorted by key
    std::vector<TriggerContact> found;
    std::vector<PhysicsRecord*> moving;
    std::vector<StackEntry> stack;

    explicit Impl(PhysicsWorld& world) : owner(world) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        this->world.setGravity(ToBullet(gravity));
        // Static things are re-bounded when they move, not every step.
        this->world.setForceUpdateAllAabbs(false);
    }

    ~Impl() { Clear(); }

    void Clear() {
        for (auto& record : records) {
            TearDown(*record);
            for (Collider* collider : record->colliders) {
                collider->world = nullptr;
                collider->record = nullptr;
            }
            if (record->body != nullptr) {
                record->body->world = nullptr;
                record->body->record = nullptr;
            }
        }
        records.clear();
        byObject.clear();
        dirty.clear();
        contacts.clear();
        found.clear();
    }

    // --- Records. ---

    PhysicsRecord& RecordFor(GameObject& object) {
        auto existing = byObject.find(object.InstanceId());
        if (existing != byObject.end())
            return *existing->second;
        auto record = std::make_unique<PhysicsRecord>();
        record->object = &object;
        record->objectId = object.InstanceId();
        PhysicsRecord& raw = *record;
        records.push_back(std::move(record));
        byObject.emplace(raw.objectId, &raw);
        return raw;
    }

    void MarkDirty(PhysicsRecord& record) {
        if (record.isDirty)
            return;
        record.isDirty = true;
        dirty.push_back(&record);
    }

    void ProcessDirty() {
        if (dirty.empty())
            return;
        std::vector<PhysicsRecord*> due;
        due.swap(dirty);
        for (PhysicsRecord* record : due) {
            if (!record->isDirty)
                continue;
            record->isDirty = false;
            if (record->colliders.empty() && record->body == nullptr) {
                DestroyRecord(*record);
            } else {
                Build(*record);
            }
        }
    }

    void EnsureBuilt(PhysicsRecord& record) {
        if (!record.isDirty)
            return;
        record.isDirty = false;
        Build(record);
    }

    void DestroyRecord(PhysicsRecord& record) {
        TearDown(record);
        byObject.erase(record.objectId);
        auto it =
            std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == &record; });
        if (it != records.end())
            records.erase(it);
    }

    void TearDown(PhysicsRecord& record) {
        for (auto& proxy : record.proxies) {
            if (auto* body = btRigidBody::upcast(proxy->object.get()); body != nullptr && proxy->IsBody()) {
                if (record.body != nullptr) {
                    record.body->storedVelocity = ToGlm(body->getLinearVelocity());
                    record.body->storedAngularVelocity = ToGlm(body->getAngularVelocity());
                }
                world.removeRigidBody(body);
            } else {
                world.removeCollisionObject(proxy->object.get());
            }
        }
        record.proxies.clear();
        record.bodyProxy = nullptr;
        record.hasBodyTriggers = false;
    }

    void Build(PhysicsRecord& record) {
        TearDown(record);
        const Pose pose = Compose(record.object->GetTransform()).pose;
        record.pose = pose;
        std::vector<Collider*> solids;
        std::vector<Collider*> triggers;
        for (Collider* collider : record.colliders)
            (collider->isTrigger ? triggers : solids).push_back(collider);

        const auto makePart = [&](Collider* collider) {
            ShapePart part;
            part.collider = collider;
            part.geometry = collider->Geometry(pose.scale);
            part.isTrigger = collider->isTrigger;
            part.halfExtents = ToBullet(part.geometry.halfExtents);
            part.shape = MakeShape(part.geometry);
            return part;
        };

        if (record.body != nullptr) {
            auto proxy = std::make_unique<Proxy>();
            proxy->record = &record;
            proxy->kind = record.body->isKinematic ? ProxyKind::KinematicSolid : ProxyKind::DynamicSolid;
            btCollisionShape* shape = &placeholder;
            if (solids.size() == 1) {
                proxy->parts.push_back(makePart(solids[0]));
                proxy->offset = proxy->parts[0].geometry.center;
                shape = proxy->parts[0].shape.get();
            } else if (solids.size() > 1) {
                // The body's frame sits at the solids' centre of volume, so it turns about its middle.
                glm::vec3 weighted{0.0f};
                float total = 0.0f;
                for (Collider* collider : solids) {
                    proxy->parts.push_back(makePart(collider));
                    const float volume = std::max(Volume(proxy->parts.back().geometry), 1e-9f);
                    weighted += proxy->parts.back().geometry.center * volume;
                    total += volume;
                }
                proxy->offset = weighted / total;
                proxy->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
                for (ShapePart& part : proxy->parts) {
                    part.offset = ToBullet(part.geometry.center - proxy->offset);
                    btTransform local;
                    local.setIdentity();
                    local.setOrigin(part.offset);
                    proxy->compound->addChildShape(local, part.shape.get());
                }
                shape = proxy->compound.get();
            }
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
            info.m_linearDamping = 0.0f;
            info.m_angularDamping = 0.0f;
            // Bullet's defaults put a slow body to sleep far too early (0.8 m/s); keep it moving until
            // it has all but stopped, so knock-backs run their course.
            info.m_linearSleepingThreshold = 0.02f;
            info.m_angularSleepingThreshold = 0.02f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setUserPointer(proxy.get());
            const btTransform placed = ProxyTransform(pose, proxy->offset);
            body->setWorldTransform(placed);
            body->setInterpolationWorldTransform(placed);
            btRigidBody& raw = *body;
            proxy->object = std::move(body);
            record.bodyProxy = proxy.get();
            ApplyBodySettings(record);
            if (!raw.isKinematicObject()) {
                raw.setLinearVelocity(ToBullet(record.body->storedVelocity) * raw.getLinearFactor());
                raw.setAngularVelocity(ToBullet(record.body->storedAngularVelocity) * raw.getAngularFactor());
            }
            const ProxyKind kind = proxy->kind;
            const int32_t mask = proxy->parts.empty() ? 0 : Mask(kind);
            record.proxies.push_back(std::move(proxy));
            world.addRigidBody(&raw, Group(kind), mask);
            // addRigidBody hands out the world's gravity; this body keeps its own.
            ApplyGravity(record);
        } else {
            for (Collider* collider : solids) {
                AddSingle(record, pose, makePart(collider), ProxyKind::StaticSolid);
            }
            WarnIfUnderABody(record);
        }
        for (Collider* collider : triggers) {
            AddSingle(record, pose, makePart(collider),
                      record.body != nullptr ? ProxyKind::BodyTrigger : ProxyKind::StaticTrigger);
        }
        record.hasBodyTriggers = record.body != nullptr && !triggers.empty();
        if (record.bodyProxy != nullptr)
            FollowBody(record);
    }

    // A body takes only its own object's colliders; one on a child of a body stays behind, static, which
    // is never what was meant.
    static void WarnIfUnderABody(const PhysicsRecord& record) {
        const RigidBody* body = nullptr;
        for (const Transform* above = record.object->GetTransform().Parent();
             above != nullptr && body == nullptr; above = above->Parent()) {
            const RigidBody* found = above->GetGameObject().GetComponent<RigidBody>();
            if (found != nullptr && found->IsActiveAndEnabled())
                body = found;
        }
        if (body == nullptr)
            return;
        for (Collider* collider : record.colliders) {
            if (collider->didWarnUnderBody)
                continue;
            collider->didWarnUnderBody = true;
            Log::Error(std::string(collider->TypeName()) + " on '" + record.object->Path() +
                       "' is static: it is not on the object of the RigidBody of '" +
                       body->GetGameObject().Path() + "', and a body takes only its own object's colliders");
        }
    }

    void AddSingle(PhysicsRecord& record, const Pose& pose, ShapePart part, ProxyKind kind) {
        auto proxy = std::make_unique<Proxy>();
        proxy->record = &record;
        proxy->kind = kind;
        proxy->offset = part.geometry.center;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(part.shape.get());
        object->setUserPointer(proxy.get());
        int flags = object->getCollisionFlags();
        if (kind == ProxyKind::BodyTrigger) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        } else if (kind == ProxyKind::StaticTrigger) {
            flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        object->setCollisionFlags(flags);
        const btTransform placed = ProxyTransform(pose, proxy->offset);
        object->setWorldTransform(placed);
        object->setInterpolationWorldTransform(placed);
        // Static things sleep, so the step neither re-bounds them nor tests them against sleeping bodies;
        // a body's triggers stay awake and follow it.
        object->forceActivationState(kind == ProxyKind::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        proxy->parts.push_back(std::move(part));
        btCollisionObject& raw = *object;
        proxy->object = std::move(object);
        record.proxies.push_back(std::move(proxy));
        world.addCollisionObject(&raw, Group(kind), Mask(kind));
    }

    btRigidBody& BulletBody(const PhysicsRecord& record) const {
        return *static_cast<btRigidBody*>(record.bodyProxy->object.get());
    }

    void ApplyBodySettings(PhysicsRecord& record) {
        RigidBody& body = *record.body;
        btRigidBody& raw = BulletBody(record);
        if (record.bodyProxy->kind == ProxyKind::KinematicSolid) {
            // A mass of 0 marks the body static as well; it is kinematic only.
            raw.setMassProps(0.0f, btVector3(0, 0, 0));
            raw.setCollisionFlags((raw.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            raw.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            const float mass = std::max(body.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            raw.getCollisionShape()->calculateLocalInertia(mass, inertia);
            raw.setMassProps(mass, inertia);
        }
        raw.setLinearFactor(Factors(body.constraints, RigidBodyConstraints::FreezePositionX,
                                    RigidBodyConstraints::FreezePositionY,
                                    RigidBodyConstraints::FreezePositionZ));
        raw.setAngularFactor(Factors(body.constraints, RigidBodyConstraints::FreezeRotationX,
                                     RigidBodyConstraints::FreezeRotationY,
                                     RigidBodyConstraints::FreezeRotationZ));
        raw.setLinearVelocity(raw.getLinearVelocity() * raw.getLinearFactor());
        raw.setAngularVelocity(raw.getAngularVelocity() * raw.getAngularFactor());
        raw.updateInertiaTensor();
        record.appliedMass = body.mass;
        record.appliedConstraints = body.constraints;
        ApplyGravity(record);
    }

    void ApplyGravity(PhysicsRecord& record) {
        btRigidBody& raw = BulletBody(record);
        raw.setFlags(raw.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        raw.setGravity(record.body->useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
        record.appliedGravity = record.body->useGravity;
        record.appliedGravityVector = gravity;
    }

    // Puts a body's triggers where the body is now.
    void FollowBody(PhysicsRecord& record) {
        if (!record.hasBodyTriggers)
            return;
        const btTransform& body = record.bodyProxy->object->getWorldTransform();
        const glm::quat rotation = ToGlm(body.getRotation());
        const Pose pose{ToGlm(body.getOrigin()) - rotation * record.bodyProxy->offset, rotation,
                        record.pose.scale};
        for (auto& proxy : record.proxies) {
            if (proxy->kind != ProxyKind::BodyTrigger)
                continue;
            proxy->object->setWorldTransform(ProxyTransform(pose, proxy->offset));
        }
    }

    // --- Bringing Bullet in line with the scene. ---

    void Teleport(PhysicsRecord& record, const Pose& pose) {
        record.pose = pose;
        for (auto& proxy : record.proxies) {
            const btTransform placed = ProxyTransform(pose, proxy->offset);
            proxy->object->setWorldTransform(placed);
            proxy->object->setInterpolationWorldTransform(placed);
            if (proxy->IsBody()) {
                auto& body = static_cast<btRigidBody&>(*proxy->object);
                body.setInterpolationLinearVelocity(body.getLinearVelocity());
                body.setInterpolationAngularVelocity(body.getAngularVelocity());
                body.activate();
                world.updateSingleAabb(proxy->object.get());
                continue;
            }
            const btBroadphaseProxy* handle = proxy->object->getBroadphaseHandle();
            btVector3 low = handle->m_aabbMin;
            btVector3 high = handle->m_aabbMax;
            world.updateSingleAabb(proxy->object.get());
            // Bodies resting on or against it would sleep on in the air: wake those near where it was and is.
            low.setMin(handle->m_aabbMin);
            high.setMax(handle->m_aabbMax);
            WakeBodiesIn(low, high);
        }
    }

    void WakeBodiesIn(const btVector3& low, const btVector3& high) {
        struct Waker final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (auto* body = btRigidBody::upcast(object);
                    body != nullptr && !body->isStaticOrKinematicObject()) {
                    body->activate();
                }
                return true;
            }
        } waker;
        broadphase.aabbTest(low, high, waker);
    }

    void Sync(PhysicsRecord& record) {
        const ComposedPose composed = Compose(record.object->GetTransform());
        bool isStale = record.body != nullptr &&
                       (record.bodyProxy == nullptr ||
                        (record.bodyProxy->kind == ProxyKind::KinematicSolid) != record.body->isKinematic);
        for (auto& proxy : record.proxies) {
            for (ShapePart& part : proxy->parts) {
                if (part.collider->isTrigger != part.isTrigger ||
                    !(part.collider->Geometry(composed.pose.scale) == part.geometry)) {
                    isStale = true;
                }
            }
        }
        if (isStale) {
            record.isDirty = false;
            Build(record);
            return;
        }
        if (record.bodyProxy != nullptr) {
            const RigidBody& body = *record.body;
            if (body.mass != record.appliedMass || body.constraints != record.appliedConstraints) {
                ApplyBodySettings(record);
            } else if (body.useGravity != record.appliedGravity || gravity != record.appliedGravityVector) {
                ApplyGravity(record);
            }
        }
        if (!(composed.pose.position == record.pose.position &&
              composed.pose.rotation == record.pose.rotation)) {
            Teleport(record, composed.pose);
        }
    }

    void SyncAll() {
        ProcessDirty();
        for (auto& record : records)
            Sync(*record);
    }

    // Contacts of the bodies about to move with static and kinematic colliders, measured now; only those
    // the move heads into matter (a racer's ground contact does not, for a level move).
    void GatherBlockingContacts() {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0)
                continue;
            const Proxy* first = ProxyOf(manifold->getBody0());
            const Proxy* second = ProxyOf(manifold->getBody1());
            if (first == nullptr || second == nullptr)
                continue;
            for (int side = 0; side < 2; ++side) {
                const Proxy* self = side == 0 ? first : second;
                const Proxy* other = side == 0 ? second : first;
                if (self->kind != ProxyKind::DynamicSolid || !self->record->isMoving)
                    continue;
                if (other->kind != ProxyKind::StaticSolid && other->kind != ProxyKind::KinematicSolid)
                    continue;
                const btVector3& move = self->record->move;
                const btTransform& a = manifold->getBody0()->getWorldTransform();
                const btTransform& b = manifold->getBody1()->getWorldTransform();
                const float threshold = manifold->getContactBreakingThreshold();
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    const btVector3 normal = side == 0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                    if (move.dot(normal) >= 0.0f)
                        continue;
                    // The gap as the two are placed now (Bullet measured it where the last step began); a
                    // point that slid off sideways since is dropped, as Bullet's own refresh would.
                    const btVector3 onA = a(point.m_localPointA);
                    const btVector3 onB = b(point.m_localPointB);
                    const float gap = (onA - onB).dot(point.m_normalWorldOnB);
                    const btVector3 drift = onB - (onA - point.m_normalWorldOnB * gap);
                    if (drift.length2() > threshold * threshold)
                        continue;
                    self->record->blocking.push_back({normal, gap});
                }
            }
        }
    }

    // A move stops where it would go into a static or kinematic collider it touches: the part of the
    // move against each contact's normal is cut to the gap.
    static btVector3 Clip(btVector3 move, const std::vector<BlockingContact>& blocking) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const BlockingContact& contact : blocking) {
                const float approach = -move.dot(contact.normal);
                const float allowed = std::max(contact.gap, 0.0f);
                if (approach > allowed)
                    move += contact.normal * (approach - allowed);
            }
        }
        return move;
    }

    void ApplyMoves() {
        moving.clear();
        bool hasDynamicMove = false;
        for (auto& record : records) {
            if (record->bodyProxy == nullptr)
                continue;
            RigidBody& body = *record->body;
            if (!body.hasPendingPosition && !body.hasPendingRotation)
                continue;
            btRigidBody& raw = BulletBody(*record);
            const btTransform& current = raw.getWorldTransform();
            const btVector3 offset = ToBullet(record->bodyProxy->offset);
            if (body.hasPendingRotation) {
                record->moveBasis.setRotation(ToBullet(glm::normalize(body.pendingRotation)));
            } else {
                record->moveBasis = current.getBasis();
            }
            const btVector3 position = body.hasPendingPosition
                                           ? ToBullet(body.pendingPosition)
                                           : current.getOrigin() - current.getBasis() * offset;
            record->move = position + record->moveBasis * offset - current.getOrigin();
            record->isMoving = true;
            record->blocking.clear();
            body.hasPendingPosition = false;
            body.hasPendingRotation = false;
            moving.push_back(record.get());
            hasDynamicMove = hasDynamicMove || record->bodyProxy->kind == ProxyKind::DynamicSolid;
        }
        if (moving.empty())
            return;
        if (hasDynamicMove)
            GatherBlockingContacts();
        for (PhysicsRecord* record : moving) {
            btRigidBody& raw = BulletBody(*record);
            btVector3 move = record->move;
            if (record->bodyProxy->kind == ProxyKind::DynamicSolid) {
                move = Clip(move, record->blocking);
                if (move.length2() < kStill * kStill)
                    move.setZero();
            }
            // A kinematic body's velocity for this step follows from this jump (Bullet's kinematic state).
            raw.setWorldTransform(btTransform(record->moveBasis, raw.getWorldTransform().getOrigin() + move));
            raw.activate();
            record->isMoving = false;
            record->blocking.clear();
        }
    }

    void ApplyDrag(float deltaTime) {
        for (auto& record : records) {
            if (record->bodyProxy == nullptr || record->bodyProxy->kind != ProxyKind::DynamicSolid)
                continue;
            btRigidBody& raw = BulletBody(*record);
            if (!raw.isActive())
                continue;
            const RigidBody& body = *record->body;
            if (body.drag > 0.0f)
                raw.setLinearVelocity(raw.getLinearVelocity() / (1.0f + body.drag * deltaTime));
            if (body.angularDrag > 0.0f) {
                raw.setAngularVelocity(raw.getAngularVelocity() / (1.0f + body.angularDrag * deltaTime));
            }
        }
    }

    void WriteBack() {
        for (auto& record : records) {
            if (record->bodyProxy == nullptr)
                continue;
            btRigidBody& raw = BulletBody(*record);
            if (!raw.isActive())
                continue;
            const btTransform& placed = raw.getWorldTransform();
            const glm::vec3 position =
                ToGlm(placed.getOrigin() - placed.getBasis() * ToBullet(record->bodyProxy->offset));
            // What the transform holds now, so the next sync sees no move of its own.
            record->pose =
                WriteWorldPose(record->object->GetTransform(), position, ToGlm(placed.getRotation()));
            // Bullet bounded the body where the step began; queries want where it ended.
            if (!raw.isKinematicObject())
                world.updateSingleAabb(&raw);
        }
    }

    void Step(float deltaTime) {
        SyncAll();
        ApplyMoves();
        for (auto& record : records) {
            if (record->bodyProxy != nullptr)
                FollowBody(*record);
        }
        ApplyDrag(deltaTime);
        world.stepSimulation(deltaTime, 0, deltaTime);
        WriteBack();
        DeliverTriggerContacts();
    }

    // --- Trigger contacts. ---

    void FindTriggerContacts() {
        found.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const Proxy* first = ProxyOf(manifold->getBody0());
            const Proxy* second = ProxyOf(manifold->getBody1());
            if (first == nullptr || second == nullptr || (!first->IsTrigger() && !second->IsTrigger()))
                continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // The manifold keeps points a little apart too; only overlap counts.
                if (point.getDistance() >= 0.0f)
                    continue;
                Collider* a = PartCollider(*first, point.m_index0);
                Collider* b = PartCollider(*second, point.m_index1);
                if (a == nullptr || b == nullptr || a == b)
                    continue;
                if (a->InstanceId() > b->InstanceId())
                    std::swap(a, b);
                found.push_back(
                    {ContactKey(a->InstanceId(), b->InstanceId()), Handle<Collider>(a), Handle<Collider>(b)});
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(
            std::unique(found.begin(), found.end(),
                        [](const TriggerContact& x, const TriggerContact& y) { return x.key == y.key; }),
            found.end());
    }

    bool IsContact(uint64_t key) const {
        auto it = std::lower_bound(contacts.begin(), contacts.end(), TriggerContact{key, {}, {}});
        return it != contacts.end() && it->key == key;
    }

    // `collider` was just read from a handle: null when it is unset or destroyed.
    bool IsLive(const Collider* collider) const {
        return collider != nullptr && collider->world == &owner && collider->IsActiveAndEnabled();
    }

    void DeliverTriggerContacts() {
        FindTriggerContacts();
        std::vector<TriggerContact> began;
        std::set_difference(found.begin(), found.end(), contacts.begin(), contacts.end(),
                            std::back_inserter(began));
        contacts.swap(found);
        // Handlers may switch colliders off, destroy objects or add bodies; each half is checked anew.
        for (const TriggerContact& contact : began) {
            for (int half = 0; half < 2; ++half) {
                Collider* a = contact.first.Get();
                Collider* b = contact.second.Get();
                if (!IsLive(a) || !IsLive(b) || !IsContact(contact.key))
                    break;
                if (half == 0) {
                    a->GetGameObject().SendTriggerContact(*b);
                } else {
                    b->GetGameObject().SendTriggerContact(*a);
                }
            }
        }
    }

    void EndContactsOf(const Collider& collider) {
        const int32_t id = collider.InstanceId();
        contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                      [id](const TriggerContact& contact) {
                                          return static_cast<int32_t>(contact.key >> 32) == id ||
                                                 static_cast<int32_t>(contact.key & 0xFFFFFFFFu) == id;
                                      }),
                       contacts.end());
    }

    // --- Queries. ---

    static bool Enter(const btDbvtNode& node, const Cast& cast, float& enter) {
        const btVector3 grow(cast.radius, cast.radius, cast.radius);
        const btVector3 t1 = (node.volume.Mins() - grow - cast.origin) * cast.inverse;
        const btVector3 t2 = (node.volume.Maxs() + grow - cast.origin) * cast.inverse;
        btVector3 low = t1;
        low.setMin(t2);
        btVector3 high = t1;
        high.setMax(t2);
        enter = std::max(std::max(low.x(), low.y()), std::max(low.z(), 0.0f));
        const float exit = std::min(std::min(high.x(), high.y()), high.z());
        return enter <= exit && enter <= cast.best;
    }

    static void TestLeaf(const btDbvtNode& node, Cast& cast) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node.data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Proxy* mine = ProxyOf(object);
        if (mine == nullptr || mine->IsTrigger())
            return;
        const int32_t layer = mine->record->object->Layer();
        if ((cast.mask & (1u << static_cast<uint32_t>(layer))) == 0u)
            return;
        const btTransform& placed = object->getWorldTransform();
        for (const ShapePart& part : mine->parts) {
            const btVector3 center = placed * part.offset;
            ShapeHit hit;
            bool isHit = false;
            switch (part.geometry.shape) {
                case ColliderShape::Sphere:
                    isHit = detail::SphereCastSphere(cast.origin, cast.radius, cast.direction, cast.best,
                                                     center, part.geometry.radius, hit);
                    break;
                case ColliderShape::Capsule: {
                    const btVector3 half =
                        placed.getBasis().getColumn(part.geometry.axis) * part.geometry.halfHeight;
                    isHit =
                        detail::SphereCastCapsule(cast.origin, cast.radius, cast.direction, cast.best,
                                                  center - half, center + half, part.geometry.radius, hit);
                    break;
                }
                case ColliderShape::Box:
                    isHit =
                        detail::SphereCastBox(cast.origin, cast.radius, cast.direction, cast.best,
                                              btTransform(placed.getBasis(), center), part.halfExtents, hit);
                    break;
            }
            if (isHit && (!cast.isFound || hit.distance < cast.best)) {
                cast.isFound = true;
                cast.best = hit.distance;
                cast.hit = hit;
                cast.collider = part.collider;
            }
        }
    }

    // Nearest first through Bullet's broadphase tree, skipping every box that starts beyond the best hit.
    void Walk(const btDbvtNode* root, Cast& cast) {
        float enter = 0.0f;
        if (root == nullptr || !Enter(*root, cast, enter))
            return;
        stack.clear();
        stack.push_back({root, enter});
        while (!stack.empty()) {
            const StackEntry entry = stack.back();
            stack.pop_back();
            if (entry.enter > cast.best)
                continue;
            if (entry.node->isleaf()) {
                TestLeaf(*entry.node, cast);
                continue;
            }
            float enter0 = 0.0f;
            float enter1 = 0.0f;
            const bool hits0 = Enter(*entry.node->childs[0], cast, enter0);
            const bool hits1 = Enter(*entry.node->childs[1], cast, enter1);
            if (hits0 && hits1) {
                const bool isFirstNearer = enter0 <= enter1;
                stack.push_back({entry.node->childs[isFirstNearer ? 1 : 0], isFirstNearer ? enter1 : enter0});
                stack.push_back({entry.node->childs[isFirstNearer ? 0 : 1], isFirstNearer ? enter0 : enter1});
            } else if (hits0) {
                stack.push_back({entry.node->childs[0], enter0});
            } else if (hits1) {
                stack.push_back({entry.node->childs[1], enter1});
            }
        }
    }

    bool Query(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
               LayerMask layerMask, RaycastHit& result) {
        if (layerMask.IsEmpty() || !(radius >= 0.0f) || !(maxDistance > 0.0f))
            return false;
        const float length = glm::length(direction);
        if (!(length > 1e-12f) || !std::isfinite(length) || !std::isfinite(origin.x) ||
            !std::isfinite(origin.y) || !std::isfinite(origin.z) || !std::isfinite(radius)) {
            return false;
        }
        ProcessDirty();
        Cast cast;
        cast.origin = ToBullet(origin);
        cast.direction = ToBullet(direction / length);
        for (int i = 0; i < 3; ++i) {
            cast.inverse[i] = cast.direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / cast.direction[i];
        }
        cast.radius = radius;
        cast.mask = layerMask.Bits();
        cast.best = std::min(maxDistance, 1e7f);
        Walk(broadphase.m_sets[0].m_root, cast);
        Walk(broadphase.m_sets[1].m_root, cast);
        if (!cast.isFound)
            return false;
        result.collider = Handle<Collider>(cast.collider);
        result.point = ToGlm(cast.hit.point);
        result.normal = ToGlm(cast.hit.normal);
        result.distance = cast.hit.distance;
        return true;
    }
};

// --- PhysicsWorld. ---

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(*this)) {
    if (Runtime::HasCurrent())
        Adopt(Runtime::Current());
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl(std::make_unique<Impl>(*this)) {
    Adopt(runtime);
}

void PhysicsWorld::Adopt(Runtime& runtime) {
    Scene& scene = runtime.GetScene();
    for (RigidBody* body : scene.FindAll<RigidBody>()) {
        if (body->IsActiveAndEnabled() && body->world == nullptr)
            Add(*body);
    }
    for (Collider* collider : scene.FindAll<Collider>()) {
        if (collider->IsActiveAndEnabled() && collider->world == nullptr)
            Add(*collider);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->gravity = gravity;
    impl->world.setGravity(ToBullet(gravity));
    for (auto& record : impl->records) {
        if (record->bodyProxy != nullptr)
            impl->ApplyGravity(*record);
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit) {
    return impl->Query(origin, 0.0f, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    return impl->Query(origin, radius, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::SyncTransforms() {
    impl->SyncAll();
    for (auto& record : impl->records) {
        if (record->bodyProxy != nullptr)
            impl->FollowBody(*record);
    }
}

void PhysicsWorld::Step(float deltaTime) {
    if (!(deltaTime > 0.0f))
        return;
    impl->Step(deltaTime);
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    Step(fixedDeltaTime);
}

void PhysicsWorld::OnSceneCleared() {
    impl->Clear();
}

int32_t PhysicsWorld::CollisionObjectCount() const {
    return impl->world.getNumCollisionObjects();
}

int32_t PhysicsWorld::TriggerContactCount() const {
    return static_cast<int32_t>(impl->contacts.size());
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return impl->world;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this)
        return;
    PhysicsRecord& record = impl->RecordFor(collider.GetGameObject());
    record.colliders.push_back(&collider);
    collider.world = this;
    collider.record = &record;
    impl->MarkDirty(record);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this || collider.record == nullptr)
        return;
    PhysicsRecord& record = *collider.record;
    // Bullet must let go of it now: its memory may go at the end of the frame.
    impl->TearDown(record);
    std::erase(record.colliders, &collider);
    collider.world = nullptr;
    collider.record = nullptr;
    impl->EndContactsOf(collider);
    impl->MarkDirty(record);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.world == this)
        return;
    PhysicsRecord& record = impl->RecordFor(body.GetGameObject());
    if (record.body != nullptr && record.body != &body) {
        Log::Error("'" + body.GetGameObject().Name() + "' has a second RigidBody; it is ignored");
        return;
    }
    record.body = &body;
    body.world = this;
    body.record = &record;
    impl->MarkDirty(record);
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return;
    PhysicsRecord& record = *body.record;
    impl->TearDown(record);
    record.body = nullptr;
    body.world = nullptr;
    body.record = nullptr;
    impl->MarkDirty(record);
}

void PhysicsWorld::SyncBody(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return;
    impl->EnsureBuilt(*body.record);
    impl->Sync(*body.record);
    if (body.record->bodyProxy != nullptr)
        impl->FollowBody(*body.record);
}

btRigidBody* PhysicsWorld::LiveBody(RigidBody& body) {
    if (body.world != this || body.record == nullptr)
        return nullptr;
    impl->EnsureBuilt(*body.record);
    if (body.record->bodyProxy == nullptr)
        return nullptr;
    return static_cast<btRigidBody*>(body.record->bodyProxy->object.get());
}

}  // namespace engine
