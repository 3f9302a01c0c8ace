/*
 * Builds a walled track with obstacles and lists the spatial queries made on it in a step.
 * MakeLevel uses no randomness, so equal racer counts give equal levels. PlanQueries turns the
 * racers' feet and the step number into queries, steering one probe per racer by Heading, and
 * QueriesPerStep tells the list's size beforehand.
 */
#include "level.h"

#include <cmath>

namespace bench {
namespace {

// Unit directions from -60 to +60 degrees about -z, both ends included. Dividing by count - 1
// needs at least 2 rays; 10 rays lie 13.3 degrees apart.
std::vector<glm::vec3> Fan(int count) {
    std::vector<glm::vec3> directions;
    for (int i = 0; i < count; ++i) {
        const float angle =
            glm::radians(static_cast<float>(i) / static_cast<float>(count - 1) * 120.0f - 60.0f);
        directions.push_back({std::sin(angle), 0.0f, -std::cos(angle)});
    }
    return directions;
}

}  // namespace

Level MakeLevel(int racerCount) {
    Level level;
    level.statics.push_back({{0.0f, -0.5f, 50.0f}, {40.0f, 1.0f, 120.0f}, 0.0f, kGround});
    level.statics.push_back({{-20.5f, 1.0f, 50.0f}, {1.0f, 2.0f, 120.0f}, 0.0f, kObstacle});
    level.statics.push_back({{20.5f, 1.0f, 50.0f}, {1.0f, 2.0f, 120.0f}, 0.0f, kObstacle});
    level.statics.push_back({{0.0f, 1.0f, -10.5f}, {40.0f, 2.0f, 1.0f}, 0.0f, kObstacle});
    level.statics.push_back({{0.0f, 1.0f, 110.5f}, {40.0f, 2.0f, 1.0f}, 0.0f, kObstacle});
    for (int i = 0; i < 10; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (3.0f + 2.5f * static_cast<float>(i % 4));
        level.statics.push_back({{x, 1.0f, 8.0f + 8.0f * static_cast<float>(i)},
                                 {2.0f, 2.0f, 2.0f},
                                 i % 3 == 0 ? 30.0f : 0.0f,
                                 kObstacle});
    }
    level.pushables = {{{-2.0f, 0.7f, 5.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle},
                       {{1.0f, 0.7f, 30.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle},
                       {{5.0f, 0.7f, 60.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle}};
    // Rows of 20 across the track, leaving room around obstacles and pushables.
    const auto isFree = [&](const glm::vec3& p) {
        for (const auto* list : {&level.statics, &level.pushables}) {
            // Skips the first five statics, the ground and walls, so they must stay in front: the
            // ground's center at z = 50 would block spots in mid-track.
            for (size_t i = (list == &level.statics ? 5 : 0); i < list->size(); ++i) {
                const glm::vec3 d = (*list)[i].center - p;
                if (std::abs(d.x) < 2.5f && std::abs(d.z) < 2.5f)
                    return false;
            }
        }
        return true;
    };
    for (int row = 0; static_cast<int>(level.racers.size()) < racerCount; ++row) {
        for (int column = 0; column < 20 && static_cast<int>(level.racers.size()) < racerCount; ++column) {
            // Column 8 of row 2 falls at (-2.1, 5), too near the pushable at (-2, 5), and is
            // skipped; further spots are tried until the count is met.
            const glm::vec3 p{-13.3f + 1.4f * static_cast<float>(column), 0.0f,
                              2.0f + 1.5f * static_cast<float>(row)};
            if (isFree(p))
                level.racers.push_back(p);
        }
    }
    level.watcherFan = Fan(10);
    level.coneFan = Fan(120);
    return level;
}

glm::vec3 Heading(size_t racer, int64_t step) {
    // Fixed for each racer and at most 0.3 either way, so racers drift apart while running mostly
    // along z.
    const float side = 0.3f * std::sin(1.7f * static_cast<float>(racer));
    // The warm-up leg runs out, the timed part back and out again.
    const int64_t leg = (step + kWarmUpSteps) / kLegSteps;
    const float along = leg % 2 == 0 ? 1.0f : -1.0f;
    return glm::normalize(glm::vec3(side, 0.0f, along));
}

// Must match what PlanQueries pushes when feet holds one entry per racer: 100 racers give 200 + 10
// + 120 = 330.
size_t QueriesPerStep(const Level& level) {
    return 2 * level.racers.size() + level.watcherFan.size() + level.coneFan.size();
}

void PlanQueries(const Level& level, const std::vector<glm::vec3>& feet, int64_t step,
                 std::vector<Query>& queries) {
    // Keeps the capacity, so a reused vector need not allocate again.
    queries.clear();
    for (size_t i = 0; i < feet.size(); ++i) {
        const glm::vec3 eye = feet[i] + glm::vec3(0.0f, kProbeHeight, 0.0f);
        const glm::vec3 toFinish = kFinish - feet[i];
        queries.push_back({eye, Heading(i, step), kProbeRadius, kProbeLength, kProbeMask});
        // Dropping the height keeps the probe level; the direction's length is the distance to the
        // finish, not 1.
        queries.push_back({eye, {toFinish.x, 0.0f, toFinish.z}, kProbeRadius, kProbeLength, kProbeMask});
    }
    for (const glm::vec3& direction : level.watcherFan)
        queries.push_back({kEye, direction, 0.0f, kWatcherLength, kWatcherMask});
    for (const glm::vec3& direction : level.coneFan)
        queries.push_back({kEye, direction, 0.0f, kConeLength, kProbeMask});
}

}  // namespace bench
