#pragma once
// A level's physics written straight on Bullet, as a competent user of it would, for comparing the game's
// headless race with the least a program holding the same bodies must do. The level is read from the
// game's own runtime once it has placed the level (so it follows the level file): every active collider
// with its world pose, shape, layer and trigger flag, the racers' bodies (mass, drag, constraints) and
// speeds, the watcher's and the cone's fans and the racers' probes.
//
// Each step the racers are driven straight at their speeds towards the finish until their trigger meets
// it; the cone's fan is cast every step (each ray's end checked for ground under it, as the game's cone
// does), the watcher's fan during its looks, and the racers' two probes every probe interval. The casts
// walk Bullet's broadphase tree and test each solid it offers exactly for its shape (the same exact tests
// our world's queries make), as a user who wants exact answers rather than Bullet's convex casts would.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"

namespace bench {

// One collider of the level as the game placed it.
struct FloorShape {
    const engine::Collider* source = nullptr;  // the game's, for checking the rays against it
    engine::ColliderGeometry geometry;         // in its object's axes, scale applied
    glm::vec3 position{0.0f};                  // the object's, world
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t layer = 0;
    bool isTrigger = false;
    uint32_t ignoredStaticLayers = 0;
    int32_t racer = -1;  // the racer whose object carries it, or -1 for a static one
    bool isFinish = false;
};

struct FloorRacer {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    int32_t constraints = 0;
    float speed = 0.0f;  // (m per physics step)
};

// A fan of rays in the horizontal plane: `count` rays spread evenly over plus and minus `halfAngle`
// degrees about `yaw`, from `origin`.
struct FloorFan {
    glm::vec3 origin{0.0f};
    float yaw = 0.0f;
    float halfAngle = 0.0f;
    int32_t count = 0;
    float length = 0.0f;
    uint32_t mask = 0;
};

struct FloorLevel {
    std::vector<FloorShape> shapes;
    std::vector<FloorRacer> racers;
    glm::vec3 finish{0.0f};
    FloorFan watcher;
    FloorFan cone;
    uint32_t groundMask = 0;
    float probeRadius = 0.1f;
    float probeLength = 1.0f;
    uint32_t probeMask = 0;
    int32_t probeSteps = 5;
    // The watcher's cycle: a wait, then a look (in physics steps).
    int32_t waitSteps = 0;
    int32_t lookSteps = 0;
};

// Reads the level the runtime has placed; empty racers when there is none.
FloorLevel ReadFloorLevel(engine::Runtime& runtime);

// A ray's or a probe's first hit, as either world reports it.
struct FloorHit {
    bool isHit = false;
    float distance = 0.0f;
    const engine::Collider* collider = nullptr;
};

class RawFloorWorld {
public:
    explicit RawFloorWorld(const FloorLevel& level);
    ~RawFloorWorld();
    RawFloorWorld(const RawFloorWorld&) = delete;
    RawFloorWorld& operator=(const RawFloorWorld&) = delete;

    // One physics step: the moves, the step, the finish contacts, then the step's casts.
    void Step(int64_t step, bool castsCone);
    bool AllFinished() const { return finished == static_cast<int32_t>(racers.size()); }
    int32_t Finished() const { return finished; }
    int64_t RaysCast() const { return raysCast; }

    // The first solid on the mask's layers along the ray.
    FloorHit Ray(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t mask);
    // A sphere of the level's probe radius swept from `origin`.
    FloorHit Probe(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t mask);
    glm::vec3 RacerFeet(size_t racer) const;

private:
    struct Racer {
        btRigidBody* body = nullptr;
        btCollisionObject* trigger = nullptr;
        btVector3 triggerOffset{0, 0, 0};
        btVector3 bodyOffset{0, 0, 0};
        glm::vec3 direction{0.0f};
        float speed = 0.0f;
        bool isFinished = false;
    };
    FloorHit Cast(const glm::vec3& origin, const glm::vec3& direction, float radius, float length, uint32_t mask);
    void CastFan(const FloorFan& fan, bool checksGround);
    bool HasGroundUnder(const glm::vec3& point);

    const FloorLevel& level;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Racer> racers;
    btCollisionObject* finishObject = nullptr;
    int32_t finished = 0;
    int64_t raysCast = 0;
};

}  // namespace bench
