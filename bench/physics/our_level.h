#pragma once
// The benchmark's level in our physics layer: scene objects with colliders and bodies in a PhysicsWorld,
// racers moved by MovePosition and probed through the world's casts, as the game does it.

#include <unordered_map>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/physics/register_physics_components.h"
#include "level.h"

namespace bench {

class OurLevel {
public:
    explicit OurLevel(const Level& level);

    // Reads every racer's feet, and asks each to move along its heading for this step.
    void RequestMoves(int64_t step);
    const std::vector<glm::vec3>& Feet() const { return feet; }
    // Makes the casts queries[begin, end) and keeps what they found.
    void RunQueries(const std::vector<Query>& queries, size_t begin, size_t end);
    void StepWorld();

    // Where the scene has the moving shapes (read from the transforms, not from the world).
    void ReadPoses(LevelPoses& poses) const;
    // What this step's casts found, in order.
    void ReadFound(std::vector<Found>& found) const;

private:
    engine::Harness harness;
    engine::PhysicsWorld* world = nullptr;
    std::vector<engine::RigidBody*> racers;
    std::vector<engine::GameObject*> pushables;
    std::unordered_map<const engine::Collider*, int32_t> shapeOf;
    std::vector<glm::vec3> feet;
    std::vector<engine::RaycastHit> hits;
    std::vector<uint8_t> isHit;
};

}  // namespace bench
