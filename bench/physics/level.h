#pragma once
// The benchmark's level and race: ground, walls, 10 obstacles, 3 pushables and N racers in rows, and the
// fixed part of a race every repetition runs. Each step every racer asks to move along its heading and
// makes its two probes (sphere casts of radius 0.1 and length 1 from one unit above its feet: ahead, and
// towards the finish); the watcher casts its fan of 10 rays of length 100 and the vision cone its 120 rays
// of length 50. Both worlds, ours and raw Bullet, run exactly this.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace bench {

constexpr int32_t kCharacter = 10;
constexpr int32_t kObstacle = 11;
constexpr int32_t kGround = 12;
constexpr uint32_t kProbeMask = 1u << kObstacle;
constexpr uint32_t kWatcherMask = (1u << kCharacter) | (1u << kObstacle);
constexpr float kStep = 0.02f;
constexpr float kSpeed = 1.0f;  // (m/s)
constexpr float kRacerRadius = 0.35f;
constexpr float kRacerHeight = 1.8f;
constexpr float kPushableMass = 2.0f;
constexpr float kProbeRadius = 0.1f;
constexpr float kProbeLength = 1.0f;
constexpr float kProbeHeight = 1.0f;
constexpr float kWatcherLength = 100.0f;
constexpr float kConeLength = 50.0f;
// Racers run a leg one way, then one back, so the level looks the same at the start of every pair of legs.
constexpr int kLegSteps = 150;
// Before the timed part: the racers land and stand, then run one leg so every list has grown to size.
constexpr int kLandingSteps = 25;
constexpr int kWarmUpSteps = kLegSteps;
// The timed part: one leg back and one out again.
constexpr int kRaceSteps = 2 * kLegSteps;
inline const glm::vec3 kEye{0.0f, 1.5f, 100.0f};
inline const glm::vec3 kFinish{0.0f, 0.0f, 100.0f};

struct LevelBox {
    glm::vec3 center;
    glm::vec3 size;
    float yaw;  // (degrees)
    int32_t layer;
};

struct Level {
    std::vector<LevelBox> statics;
    std::vector<LevelBox> pushables;
    std::vector<glm::vec3> racers;  // feet positions
    std::vector<glm::vec3> watcherFan;
    std::vector<glm::vec3> coneFan;
};

Level MakeLevel(int racerCount);

// Where racer `racer` heads in race step `step` (unit, level): mostly along the track, a little sideways,
// out and back by legs. Steps before the timed part count from -kWarmUpSteps.
glm::vec3 Heading(size_t racer, int64_t step);

// One cast, as both worlds make it.
struct Query {
    glm::vec3 origin;
    glm::vec3 direction;  // not always unit: the world normalises it
    float radius;
    float length;
    uint32_t mask;
};

// A step's casts in the order both worlds make them: each racer's two probes, the watcher's fan, the
// cone's fan. `feet` are the racers' feet as read at the start of the step.
void PlanQueries(const Level& level, const std::vector<glm::vec3>& feet, int64_t step,
                 std::vector<Query>& queries);
// How many casts a step makes.
size_t QueriesPerStep(const Level& level);

// What one cast found, as either world reports it.
struct Found {
    bool isHit = false;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    int32_t shape = -1;  // statics first, then pushables, then racers, in the level's order
};

// Where a world's moving shapes are when its casts are made, for the reference.
struct LevelPoses {
    std::vector<glm::vec3> feet;  // as the casts read them
    std::vector<glm::vec3> pushableCenters;
    std::vector<glm::mat3> pushableAxes;
    std::vector<glm::vec3> racerBottoms;  // the lower and upper ends of each racer's capsule segment
    std::vector<glm::vec3> racerTops;
};

}  // namespace bench
