/*
 * Tests a loaded level against the layout a race needs and appends one line of text for each
 * problem, naming the object and what to change. CheckLoadedLevel builds a LayoutCheck and runs it
 * once. CollectBoxes has to come before the other checks, because it gathers the ground boxes, the
 * solid boxes and the racer height they measure against. Box colliders are reduced to axis-aligned
 * world boxes, and rays are intersected with those here instead of through a physics query. The
 * level is only read, and checks that need a missing spawn point or finish line are left out.
 */
#include "tools/level_layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "game/flow/level_object.h"
#include "game/racers/ai.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/looker.h"

namespace tools {
namespace {

// The yaw the watcher turns to when it faces the racers, and the eyes' yaw per unit of a look set's
// blendValue (the watcher's own constants).
constexpr float kFacingYaw = 180.0f;
constexpr float kYawPerBlendValue = 90.0f;
// How far above or below the ground's top a standing racer may be (m).
constexpr float kGroundTolerance = 0.25f;
// A racer's height where no capsule says otherwise (m).
constexpr float kRacerHeight = 1.8f;
// Infinity lets a miss take part in ordinary comparisons: every real distance is smaller, so "<
// kNoHit" means that something was hit.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Rounds to two decimals and lets %g drop trailing zeros: 1.256 gives "1.26" and 2.0 gives "2". %g
// keeps six significant digits, so 12345.67 comes out as "12345.7".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(std::round(value * 100.0f) / 100.0f));
    return text;
}

// Walks up to the topmost parent and puts each name in front, giving a path such as
// "Level/Track/Wall".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* at = object.GetTransform().Parent(); at != nullptr; at = at->Parent())
        path = at->GetGameObject().Name() + "/" + path;
    return path;
}

// An axis-aligned box in world space. The object is borrowed from the level and supplies the layer
// for filtering and the path for messages.
struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    const engine::GameObject* object = nullptr;
};

// Transforms the eight corners and takes their extremes, so a turned collider gets a box larger
// than itself: a 2 by 2 square turned by 45 degrees becomes about 2.83 wide.
Box WorldBox(const engine::BoxCollider& collider) {
    const glm::mat4 world = collider.GetTransform().LocalToWorldMatrix();
    // Starts inside out, with min at plus and max at minus infinity, so the first corner sets
    // both.
    Box box{glm::vec3(kNoHit), glm::vec3(-kNoHit), &collider.GetGameObject()};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose the side on x, y and z: corner 5 (binary 101) is
        // +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 point = glm::vec3(world * glm::vec4(collider.center + sign * collider.size, 1.0f));
        box.min = glm::min(box.min, point);
        box.max = glm::max(box.max, point);
    }
    return box;
}

// Distance along the ray to the box, or kNoHit (slab test).
float RayToBox(const glm::vec3& origin, const glm::vec3& direction, const Box& box) {
    // Starting at 0 makes an origin inside the box a hit at distance 0 and rejects boxes behind
    // it: for a box at -4 to -3 along the ray, far becomes -3, which is less than near.
    float near = 0.0f;
    float far = kNoHit;
    for (int axis = 0; axis < 3; ++axis) {
        // The ray runs parallel to this pair of faces, so dividing would be useless. It can hit
        // only if the origin already lies between them.
        if (std::abs(direction[axis]) < 1e-6f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis])
                return kNoHit;
            continue;
        }
        float a = (box.min[axis] - origin[axis]) / direction[axis];
        float b = (box.max[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the far face first. From 10 towards -1, a box at 3 to 4 gives
        // 7 and 6, swapped to enter at 6 and leave at 7.
        if (a > b)
            std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
        if (near > far)
            return kNoHit;
    }
    // Measured in lengths of the direction vector, so it is a world distance only for a unit
    // direction.
    return near;
}

// Holds references to the caller's arguments, so it must not outlive them. It is meant for a
// single Run: a second would add every box to the lists again.
class LayoutCheck {
public:
    LayoutCheck(const engine::GameObject& level, const engine::ProjectSettings& project, const std::string& file,
                std::vector<std::string>& lines)
        : level(level), project(project), file(file), lines(lines) {}

    void Run() {
        const auto* object = level.GetComponent<game::LevelObject>();
        if (object == nullptr) {
            // Without this component there are no references to follow, so this is the only
            // problem reported for such a level.
            Say(level.Name(), "no LevelObject component: add one with the spawn point, finish line, watcher "
                              "and computer racers");
            return;
        }
        levelPath = level.Name() + ":LevelObject";
        CollectBoxes();
        const engine::Transform* spawn = object->playerSpawnPoint.Get();
        const engine::Transform* finish = object->finishLine.Get();
        if (spawn == nullptr)
            Say(levelPath, "no spawn point: set playerSpawnPoint to the player's start");
        if (finish == nullptr)
            Say(levelPath, "no finish line: set finishLine to the object holding the finish trigger");
        else
            CheckFinishTrigger(*finish);
        // Written as a negated comparison so that equal positions, and a NaN, are reported too.
        if (spawn != nullptr && finish != nullptr && !(finish->Position().z > spawn->Position().z)) {
            Say(PathOf(finish->GetGameObject()),
                "the finish line (z " + Number(finish->Position().z) + ") is not ahead of the spawn point (z " +
                    Number(spawn->Position().z) + ") along +z: move it further along +z");
        }
        if (spawn != nullptr)
            CheckStanding(spawn->GetGameObject(), finish);
        CheckRacers(*object, finish);
        // The ray check measures how far the watcher's view must reach to the spawn point, so it
        // needs both; a missing spawn point has already been reported above.
        if (object->looker.Get() == nullptr)
            Say(levelPath, "no watcher: set looker to the watcher's Looker");
        else if (spawn != nullptr)
            CheckWatcher(*object->looker.Get(), *spawn);
    }

private:
    void Say(const std::string& path, const std::string& problem) {
        lines.push_back(file + ": " + path + ": " + problem);
    }

    void CollectBoxes() {
        groundLayer = project.LayerFromName("Ground");
        for (const auto* collider : level.GetComponentsInChildren<engine::BoxCollider>(true)) {
            // Triggers stop neither racers nor rays, so they are neither ground nor wall here.
            // CheckFinishTrigger looks for them separately.
            if (collider->isTrigger)
                continue;
            const Box box = WorldBox(*collider);
            if (box.object->Layer() == groundLayer)
                ground.push_back(box);
            else
                solids.push_back(box);
        }
        if (const auto* racer = level.GetComponentInChildren<game::AI>(true)) {
            // The first racer found stands for all of them, the player included. A capsule centred
            // at 0.9 with height 1.8 reaches up to 1.8.
            if (const auto* capsule = racer->GetGameObject().GetComponent<engine::CapsuleCollider>())
                racerHeight = capsule->center.y + capsule->height * 0.5f;
        }
    }

    void CheckFinishTrigger(const engine::Transform& finish) {
        for (const auto* box : finish.GetGameObject().GetComponentsInChildren<engine::BoxCollider>(true)) {
            // One match is enough, but both conditions must hold on the same object: a tag on the
            // finish line's root does not count for a trigger on its child.
            if (box->isTrigger && box->GetGameObject().Tag() == "Finish")
                return;
        }
        Say(PathOf(finish.GetGameObject()), "no trigger BoxCollider tagged \"Finish\": give the finish line "
                                            "one (the finish line piece has it)");
    }

    // On the ground, between the walls, before the finish.
    void CheckStanding(const engine::GameObject& object, const engine::Transform* finish) {
        const glm::vec3 at = object.GetTransform().Position();
        const std::string path = PathOf(object);
        const std::string where = "x " + Number(at.x) + ", z " + Number(at.z);
        const Box* under = nullptr;
        // Only x and z decide whether a box is underneath; height is judged afterwards. Where
        // ground boxes overlap, the last in the list is used.
        for (const Box& box : ground) {
            if (at.x >= box.min.x && at.x <= box.max.x && at.z >= box.min.z && at.z <= box.max.z)
                under = &box;
        }
        if (under == nullptr) {
            Say(path, "off the ground: no Ground box under " + where + "; move it onto the track");
        } else if (std::abs(at.y - under->max.y) > kGroundTolerance) {
            Say(path, "not on the ground: y " + Number(at.y) + " where the ground's top is y " +
                          Number(under->max.y) + "; set its y to " + Number(under->max.y));
        }
        // Judged where it would stand: a racer set too high is still on the track.
        const float feet = under != nullptr ? under->max.y : at.y;
        // Half a racer's height above the feet, 0.9 for a racer of 1.8. A solid lower than that,
        // such as a kerb, neither encloses the point nor counts as a side wall.
        const glm::vec3 chest(at.x, feet + racerHeight * 0.5f, at.z);
        for (const Box& box : solids) {
            if (glm::all(glm::greaterThanEqual(chest, box.min)) && glm::all(glm::lessThanEqual(chest, box.max))) {
                Say(path, "inside " + PathOf(*box.object) + " at " + where + "; move it out");
                // Stops here because a ray that starts inside a solid hits it at distance 0 on
                // both sides, so the wall test would say nothing.
                return;
            }
        }
        // A solid at chest height counts as the wall at whatever distance and on whatever layer,
        // since rayLayers is null during this check.
        const bool left = RayToSolid(chest, glm::vec3(-1.0f, 0.0f, 0.0f)) < kNoHit;
        const bool right = RayToSolid(chest, glm::vec3(1.0f, 0.0f, 0.0f)) < kNoHit;
        if (!left || !right) {
            Say(path, std::string("outside the track's walls: no wall to its ") +
                          (!left && !right ? "left or right" : !left ? "left (-x)" : "right (+x)") + " at " +
                          where + "; move it between the walls");
        }
        // As with the spawn point, equality counts as a problem: standing exactly on the finish
        // line's z is reported.
        if (finish != nullptr && !(at.z < finish->Position().z)) {
            Say(path, "past the finish: z " + Number(at.z) + " is not before the finish line at z " +
                          Number(finish->Position().z) + "; move it back (the track runs along +z)");
        }
    }

    // The top of the ground under a point, or the point's own height off the ground.
    float GroundTopUnder(const glm::vec3& at) const {
        for (const Box& box : ground) {
            if (at.x >= box.min.x && at.x <= box.max.x && at.z >= box.min.z && at.z <= box.max.z)
                return box.max.y;
        }
        return at.y;
    }

    // Returns the distance to the nearest solid, or kNoHit. The hit pointer is written only when
    // something is found, so the caller has to initialise it; on equal distances the earlier box
    // stays.
    float RayToSolid(const glm::vec3& origin, const glm::vec3& direction,
                     const engine::GameObject** hit = nullptr) const {
        float nearest = kNoHit;
        for (const Box& box : solids) {
            // A null rayLayers lets every solid count; otherwise only solids on the listed layers
            // do.
            if (rayLayers != nullptr && !rayLayers->count(box.object->Layer()))
                continue;
            const float distance = RayToBox(origin, direction, box);
            if (distance < nearest) {
                nearest = distance;
                if (hit != nullptr)
                    *hit = box.object;
            }
        }
        return nearest;
    }

    // Works in two passes: the racers that aiPlayers names are checked one by one, then the level
    // is searched for racers the list does not name.
    void CheckRacers(const game::LevelObject& object, const engine::Transform* finish) {
        std::set<const engine::GameObject*> listed;
        if (object.aiPlayers.empty())
            Say(levelPath, "no computer racers in aiPlayers: add the racers' paths");
        for (const auto& handle : object.aiPlayers) {
            const game::AI* racer = handle.Get();
            // An empty reference is passed over without a message; the test above reports only a
            // list with no entries at all.
            if (racer == nullptr)
                continue;
            listed.insert(&racer->GetGameObject());
            if (racer->GetGameObject().Tag() != "AI")
                Say(PathOf(racer->GetGameObject()), "a racer in aiPlayers not tagged \"AI\": tag it \"AI\"");
            CheckStanding(racer->GetGameObject(), finish);
        }
        for (const auto* racer : level.GetComponentsInChildren<game::AI>(true)) {
            // Such a racer gets this one line. Its tag and standing place are checked once it has
            // been added to the list.
            if (!listed.count(&racer->GetGameObject())) {
                Say(PathOf(racer->GetGameObject()),
                    "a computer racer left out of aiPlayers: add \"" + PathOf(racer->GetGameObject()) +
                        "\" to " + levelPath + " aiPlayers");
            }
        }
    }

    // Checks the watcher's settings first, then asks whether at least one ray of one look set gets
    // from the eyes to the spawn point's z, unblocked and within range.
    void CheckWatcher(const game::Looker& looker, const engine::Transform& spawn) {
        const std::string path = PathOf(looker.GetGameObject()) + ":Looker";
        bool hasLookSet = false;
        for (const auto& pack : looker.lookAroundSets)
            hasLookSet = hasLookSet || !pack.lookSets.empty();
        if (!hasLookSet)
            Say(path, "no look set in lookAroundSets: add at least one");
        // Zero is accepted and skips the ray check further down; 1 and negative counts are
        // reported.
        if (looker.rayCount != 0 && looker.rayCount < 2)
            Say(path, "rayCount is " + std::to_string(looker.rayCount) + "; it must be 0 or at least 2");
        const int32_t racerLayer = project.LayerFromName("Character");
        if (!looker.rayMask.Contains(racerLayer))
            Say(path, "rayMask leaves out the racers' layer \"Character\": add it");
        const engine::Transform* eyes = looker.rayPoint.Get();
        if (eyes == nullptr) {
            Say(path, "no rayPoint: set it to the watcher's eyes (its RayPoint child)");
            return;
        }
        // The ray check below needs all three. Whatever is wrong with them has been reported by
        // now, so this return adds no message.
        if (!hasLookSet || looker.rayCount < 2 || !looker.rayMask.Contains(racerLayer))
            return;
        const glm::vec3 origin = eyes->Position();
        const float ground = GroundTopUnder(spawn.Position());
        // The eyes' height is taken as the height of the rays. With the ground at 0 and racers 1.8
        // tall, eyes at 1.5 pass and eyes at 2.1 are reported.
        if (origin.y > ground + racerHeight || origin.y < ground) {
            Say(PathOf(eyes->GetGameObject()),
                "the rays leave at height " + Number(origin.y - ground) + ", " +
                    (origin.y < ground ? "below the ground" : "above the racers (" + Number(racerHeight) + " tall)") +
                    ", so they pass the racers by: set its y between 0 and " + Number(racerHeight));
            return;
        }
        std::set<int32_t> layers;
        for (int32_t layer = 0; layer < 32; ++layer) {
            // What the rays can be stopped by: each layer in the mask except the racers' own,
            // because a racer is the target and not an obstacle.
            if (layer != racerLayer && looker.rayMask.Contains(layer))
                layers.insert(layer);
        }
        // Points to a local set, so it must be reset before this method ends. There is no return
        // between here and the reset, and a new one would leave it dangling.
        rayLayers = &layers;
        const float toStart = origin.z - spawn.Position().z;
        const float yaw = looker.GetTransform().EulerAngles().y + kFacingYaw;
        float nearestStart = kNoHit;
        const engine::GameObject* blocker = nullptr;
        bool reaches = false;
        for (const auto& pack : looker.lookAroundSets) {
            for (const auto& set : pack.lookSets) {
                for (int32_t i = 0; i < looker.rayCount && !reaches; ++i) {
                    // The look set turns the fan away from the facing yaw. For a watcher with yaw
                    // 0 and a blendValue of 0.5, the fan is centred on 0 + 180 + 45 = 225 degrees.
                    const glm::vec3 direction = game::detail::FanDirection(
                        yaw + set.blendValue * kYawPerBlendValue, glm::vec3(0.0f, 1.0f, 0.0f),
                        game::detail::FanAngle(i, looker.rayCount, looker.rayAngle));
                    // The track runs along +z, so only a ray heading back along -z can reach the
                    // start. Skipping nearly sideways rays also keeps the division below away from
                    // zero.
                    if (direction.z > -1e-4f)
                        continue;
                    // Length along the slanted ray, not along z: with 50 to cover and a direction
                    // z of -0.8, the ray needs 62.5.
                    const float start = toStart / -direction.z;
                    const engine::GameObject* hit = nullptr;
                    const float blocked = RayToSolid(origin, direction, &hit);
                    if (blocked < start) {
                        // Keeps the first obstacle met, because the message names just one.
                        blocker = blocker == nullptr ? hit : blocker;
                        continue;
                    }
                    // Only unblocked rays get here, so this ends up as the smallest range that
                    // would do. If 62.5 is needed and maxRayDistance is 60, the message asks for
                    // at least 63.
                    nearestStart = std::min(nearestStart, start);
                    reaches = start <= looker.maxRayDistance;
                }
            }
        }
        rayLayers = nullptr;
        if (reaches)
            return;
        // The causes are tried from nearest to success outwards: an unblocked ray means only range
        // is lacking, a blocker means rays do head back but are stopped, and otherwise none heads
        // back at all.
        if (nearestStart < kNoHit) {
            Say(path, "maxRayDistance " + Number(looker.maxRayDistance) + " is shorter than the " +
                          Number(nearestStart) + " the rays need to reach the start line (z " +
                          Number(spawn.Position().z) + "): raise it to at least " + Number(std::ceil(nearestStart)));
        } else if (blocker != nullptr) {
            Say(path, "no look set's rays reach the start line (z " + Number(spawn.Position().z) +
                          "): every ray at racer height is blocked, first by " + PathOf(*blocker) +
                          "; move it or turn a look set (blendValue) past it");
        } else {
            Say(path, "no look set's rays reach the start line (z " + Number(spawn.Position().z) +
                          "): none points back along -z; give a look set a blendValue between -1 and 1");
        }
    }

    const engine::GameObject& level;
    const engine::ProjectSettings& project;
    const std::string& file;
    std::vector<std::string>& lines;
    std::string levelPath;
    // Both lists are filled by CollectBoxes and do not grow afterwards, which lets CheckStanding
    // keep a pointer to an element.
    std::vector<Box> ground;
    std::vector<Box> solids;
    // Set only while CheckWatcher casts its rays; null the rest of the time.
    const std::set<int32_t>* rayLayers = nullptr;
    int32_t groundLayer = -1;
    float racerHeight = kRacerHeight;
};

}  // namespace

// Appends to lines without clearing it, so one list can gather the problems of several levels. The
// file name serves only as the prefix of each message.
void CheckLoadedLevel(const engine::GameObject& level, const engine::ProjectSettings& project, const std::string& file,
                      std::vector<std::string>& lines) {
    LayoutCheck(level, project, file, lines).Run();
}

}  // namespace tools
