#pragma once
// The benchmark's level written straight on Bullet, as a competent user of it would: the same shapes,
// masses, sleep thresholds, damping and bounding-box settings as our layer gives its world; poses handed
// out through motion states; racers moved by the same rule (carried to their move before the step, the part
// of the move into a static or kinematic collider they touch cut off); Bullet's own ray test and convex
// sweep for the casts.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "level.h"

namespace bench {

class RawLevel {
public:
    explicit RawLevel(const Level& level);
    ~RawLevel();
    RawLevel(const RawLevel&) = delete;
    RawLevel& operator=(const RawLevel&) = delete;

    void RequestMoves(int64_t step);
    const std::vector<glm::vec3>& Feet() const { return feet; }
    void RunQueries(const std::vector<Query>& queries, size_t begin, size_t end);
    void StepWorld();

    void ReadPoses(LevelPoses& poses) const;
    void ReadFound(std::vector<Found>& found) const;

private:
    struct Contact {
        btVector3 normal;  // into the racer
        float allowed;     // how far the move may go against it
    };
    struct Hit {
        bool isHit = false;
        float distance = 0.0f;
        btVector3 point;
        const btCollisionObject* object = nullptr;
    };
    btRigidBody& Add(btCollisionShape& shape, float mass, const btTransform& placed, int layer,
                     int32_t shapeIndex);
    void ApplyMoves();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motionStates;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> racers;
    std::vector<btRigidBody*> pushables;
    btCapsuleShape racerShape{kRacerRadius, kRacerHeight - 2.0f * kRacerRadius};
    btSphereShape probe{kProbeRadius};
    std::vector<glm::vec3> feet;
    std::vector<btVector3> moves;                // this step's, by racer
    std::vector<std::vector<Contact>> contacts;  // this step's blocking contacts, by racer
    std::vector<btVector3> planeNormals;         // one racer's contacts, merged
    std::vector<float> planeAllowed;
    std::vector<Hit> hits;
};

}  // namespace bench
