#pragma once
// The inside of PhysicsWorld: the Bullet world, the records of the scene objects in it, and the step's
// working lists. Its operations live in one file per concern: world_records (records and the step),
// world_build (Bullet objects), world_sync (bringing Bullet in line with the scene), world_moves (move
// requests and their clipping), world_write_back (poses back to the scene), world_triggers and
// world_queries. Internal to engine/physics.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/pair_filter.h"
#include "engine/physics/detail/skipping_dispatcher.h"
#include "engine/physics/detail/physics_record.h"
#include "engine/physics/detail/shape_cache.h"
#include "engine/physics/detail/shape_queries.h"
#include "engine/physics/physics_world.h"

namespace engine {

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
        detail::ShapeHit hit;
        Collider* collider = nullptr;
    };
    // A body with a move request this step, while the moves are applied.
    struct Mover {
        PhysicsRecord* record;
        btVector3 move;         // of the Bullet body's frame (m)
        btMatrix3x3 basis;      // the rotation it goes to, when it turns
        int32_t firstBlocking;  // its contacts in the blocking list
        int32_t lastBlocking;
        bool isDynamic;
        bool isTurning;
    };
    // What a sync looks at: only transforms that moved (queries), or also every collider's and body's
    // fields (the step, SyncTransforms).
    enum class SyncScope : int32_t { MovedTransforms = 0, Everything = 1 };

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    detail::SkippingDispatcher dispatcher{&configuration};
    detail::PairFilter filter;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Stands in for the shape of a body without solid colliders (it then meets nothing).
    btSphereShape placeholder{0.1f};
    // Before the records: their shapes come from here.
    detail::ShapeCache shapes;
    glm::vec3 gravity = kDefaultGravity;
    std::vector<std::unique_ptr<PhysicsRecord>> records;   // in the order they came
    std::unordered_map<int32_t, PhysicsRecord*> byObject;  // lookup only, never walked
    std::vector<PhysicsRecord*> dirty;
    std::vector<PhysicsRecord*> due;     // the dirty records being built, kept for its capacity
    std::vector<PhysicsRecord*> bodies;  // records with a Bullet body, for the step's passes over bodies
    // Transform::LatestVersion() when every record was last checked: unchanged, no transform moved since.
    uint64_t seenVersion = 0;
    int32_t triggerCount = 0;      // trigger objects in the world
    int32_t bodyTriggerCount = 0;  // records with a body and triggers: the only ones the pair filter is for
    // The step the bodies' Bullet damping stands for (our drag is per step; Bullet's per second).
    float dampingStep = Time::kFixedDeltaTime;
    std::vector<Mover> movers;
    std::vector<detail::BlockingContact> blocking;
    std::vector<TriggerContact> contacts;  // sorted by key
    std::vector<TriggerContact> found;
    std::vector<TriggerContact> began;
    std::vector<StackEntry> stack;  // the casts' walk, sized to the deepest tree yet

    // --- Records and the step (world_records.cpp). ---
    explicit Impl(PhysicsWorld& world);
    ~Impl();
    void Clear();
    PhysicsRecord& RecordFor(GameObject& object);
    void MarkDirty(PhysicsRecord& record);
    void ProcessDirty();
    void EnsureBuilt(PhysicsRecord& record);
    void DestroyRecord(PhysicsRecord& record);
    void Step(float deltaTime);

    // --- Bullet objects (world_build.cpp). ---
    void TearDown(PhysicsRecord& record);
    void Build(PhysicsRecord& record);
    void BuildBody(PhysicsRecord& record, const detail::Pose& pose, const std::vector<Collider*>& solids);
    detail::ShapePart MakePart(Collider* collider, const glm::vec3& scale);
    void AddSingle(PhysicsRecord& record, const detail::Pose& pose, detail::ShapePart part,
                   detail::ProxyKind kind);
    static void WarnIfUnderABody(const PhysicsRecord& record);
    static btRigidBody& BulletBody(const PhysicsRecord& record) { return *record.bullet; }
    void ApplyBodySettings(PhysicsRecord& record);
    void ApplyGravity(PhysicsRecord& record);
    void ApplyDrag(PhysicsRecord& record);
    // Hands the body component the pose its Bullet body now has.
    static void NoteBodyPose(PhysicsRecord& record);

    // --- Bringing Bullet in line with the scene (world_sync.cpp). ---
    void SyncAll(SyncScope scope);
    void Sync(PhysicsRecord& record, SyncScope scope);
    void Teleport(PhysicsRecord& record, const detail::Pose& pose);
    void WakeBodiesIn(const btVector3& low, const btVector3& high);
    // Puts a body's triggers where the body is now.
    void FollowBody(PhysicsRecord& record);
    void FollowBodies();

    // --- Move requests (world_moves.cpp). ---
    void ApplyMoves();
    void GatherBlockingContacts();
    btVector3 Clip(btVector3 move, int32_t firstContact) const;

    // --- Write-back (world_write_back.cpp). ---
    void WriteBack();

    // --- Trigger contacts (world_triggers.cpp). ---
    void FindTriggerContacts();
    bool IsContact(uint64_t key) const;
    bool IsLive(const Collider* collider) const;
    void DeliverTriggerContacts();
    void EndContactsOf(const Collider& collider);

    // --- Queries (world_queries.cpp). ---
    static bool Enter(const btDbvtNode& node, const Cast& cast, float& enter);
    static void TestLeaf(const btDbvtNode& node, Cast& cast);
    void Walk(const btDbvt& tree, Cast& cast);
    bool Query(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
               LayerMask layerMask, RaycastHit& result);
};

}  // namespace engine
