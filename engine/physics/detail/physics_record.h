#pragma once
// The world's bookkeeping for one scene object with physics components, and the Bullet objects built
// for it. Internal to engine/physics.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {

// World pose of an object as the world last synced it.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

// Filter groups of the Bullet objects: which kinds may form pairs (see the world's pair filter).
enum class ProxyKind : int32_t {
    StaticSolid = 1,
    DynamicSolid = 2,
    KinematicSolid = 4,
    StaticTrigger = 8,
    BodyTrigger = 16,
};

// One collider inside a Bullet object.
struct ShapePart {
    Collider* collider = nullptr;
    ColliderGeometry geometry;       // as built
    bool isTrigger = false;          // as built
    btVector3 offset{0, 0, 0};       // centre from the Bullet object's frame, in the object's axes (m)
    btVector3 halfExtents{0, 0, 0};  // box, as built (m)
    std::shared_ptr<btCollisionShape> shape;  // shared with every collider of the same size
};

// One Bullet object: a body (its solid colliders), a static collider or a trigger.
struct Proxy {
    PhysicsRecord* record = nullptr;
    // The record's object, here too so a query's layer test is one step shorter.
    const GameObject* object = nullptr;
    ProxyKind kind = ProxyKind::StaticSolid;
    std::unique_ptr<btCollisionObject> bullet;  // a btRigidBody for a body
    std::unique_ptr<btCompoundShape> compound;  // a body of several solid colliders
    std::vector<ShapePart> parts;
    glm::vec3 offset{0.0f};  // the Bullet object's frame from the scene object's, in its axes (m)
    uint32_t ignoredStaticLayers = 0;  // a body's trigger: layers of static solids it never pairs with

    bool IsTrigger() const { return kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger; }
    bool IsBody() const { return kind == ProxyKind::DynamicSolid || kind == ProxyKind::KinematicSolid; }
};

// A contact of a moving body with a static or kinematic collider, for stopping its moves there. The
// contacts of one step share one list; each body's make a chain through it.
struct BlockingContact {
    btVector3 normal;   // out of the other collider, into the body
    float gap = 0.0f;   // (m), negative when overlapping
    int32_t next = -1;  // the body's next contact in the list, or -1
};

// A collider's shape as the world built it, kept beside the record so the step's check for changed fields
// reads only the collider.
struct ShapeWatch {
    Collider* collider = nullptr;
    ColliderGeometry geometry;
    bool isTrigger = false;
};

}  // namespace detail

// Laid out by use: what every step's checks read comes first, on as few cache lines as will hold it
// (kHotBytes of them), so a pass over the records can ask for each record's ahead of time.
struct PhysicsRecord {
    // --- Read by every step. ---
    Transform* transform = nullptr;  // the object's
    RigidBody* body = nullptr;       // the active body, if any
    btRigidBody* bullet = nullptr;   // the body proxy's Bullet body
    // The transform's world version when the world last brought Bullet in line with it, or wrote it.
    uint64_t syncedVersion = 0;
    btVector3 bodyOffset{0, 0, 0};  // the body proxy's offset
    detail::Pose pose;              // as last synced
    // Body fields as applied to Bullet.
    float appliedMass = 0.0f;
    float appliedDrag = 0.0f;
    float appliedAngularDrag = 0.0f;
    RigidBodyConstraints appliedConstraints = RigidBodyConstraints::None;
    glm::vec3 appliedGravityVector{0.0f};
    bool appliedGravity = true;
    bool isBuiltKinematic = false;
    bool isDirty = false;
    bool hasBodyTriggers = false;
    bool hasWrittenBasis = false;
    bool didMoveKinematic = false;  // a kinematic body carried to its move request this step
    bool didWriteBack = false;      // written back by this step
    // The first collider's shape as built, here in the record; any others' in `moreWatches`.
    detail::ShapeWatch watch;
    std::vector<detail::ShapeWatch> moreWatches;
    static constexpr size_t kHotBytes = 256;

    // --- Read by the write-back. ---
    // The Bullet body's basis when its pose was last written back, and the corners of its shape's box from
    // its origin for that basis: while the basis stays, neither needs working out again.
    btMatrix3x3 writtenBasis = btMatrix3x3::getIdentity();
    btVector3 boxLow{0, 0, 0};
    btVector3 boxHigh{0, 0, 0};

    // --- Read when a body's triggers follow it. ---
    // The Bullet body's basis when they last did, bit for bit, and its rotation: a racer seldom turns.
    btMatrix3x3 followedBasis = btMatrix3x3::getIdentity();
    glm::quat followedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasFollowedBasis = false;

    // --- Read when building. ---
    GameObject* object = nullptr;
    int32_t objectId = 0;
    // Place in the world's list of records with a Bullet body, while it has one.
    int32_t bodyIndex = -1;
    std::vector<Collider*> colliders;  // active colliders, in the order they came
    std::vector<std::unique_ptr<detail::Proxy>> proxies;
    detail::Proxy* bodyProxy = nullptr;
};

}  // namespace engine
