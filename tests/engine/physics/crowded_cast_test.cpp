// Casts through a crowded world, held to a plain look at every collider in turn: the walk of the
// broadphase trees may skip whole branches, triggers and layers outside the mask, but never the nearest
// hit, however deep the trees grow.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/physics/detail/shape_queries.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct Placed {
    Collider* collider = nullptr;
    bool isBox = false;
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};  // a box's
    float radius = 0.0f;   // a sphere's
    int32_t layer = 0;
    bool isTrigger = false;
};

struct Nearest {
    Collider* collider = nullptr;
    float distance = 0.0f;
};

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Every collider tried alone, with the same exact tests the world uses at its leaves.
Nearest LookAtEach(const std::vector<Placed>& placed, const glm::vec3& origin, float radius,
                   const glm::vec3& direction, float maxDistance, LayerMask mask) {
    const btVector3 from = ToBt(origin);
    const btVector3 unit = ToBt(direction / glm::length(direction));
    Nearest nearest;
    float best = maxDistance;
    for (const Placed& item : placed) {
        if (item.isTrigger || !mask.Contains(item.layer))
            continue;
        detail::ShapeHit hit;
        const bool isHit =
            item.isBox ? detail::SphereCastBox(from, radius, unit, best,
                                               btTransform(btMatrix3x3::getIdentity(), ToBt(item.center)),
                                               ToBt(item.half), hit)
                       : detail::SphereCastSphere(from, radius, unit, best, ToBt(item.center), item.radius, hit);
        if (isHit && (nearest.collider == nullptr || hit.distance < best)) {
            nearest = {item.collider, hit.distance};
            best = hit.distance;
        }
    }
    return nearest;
}

class CrowdedCastTest : public PhysicsFixture {
protected:
    std::vector<Placed> placed;
    std::mt19937 random{1234};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    glm::vec3 Point() { return {Uniform(-30.0f, 30.0f), Uniform(-2.0f, 4.0f), Uniform(-30.0f, 30.0f)}; }

    // Static boxes and spheres on two layers, some of them triggers, and kinematic bodies with a trigger
    // round each: several hundred leaves over both of the broadphase's trees.
    void Crowd(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t layer = i % 3 == 0 ? kCharacter : kObstacle;
            GameObject& object = Object("Thing" + std::to_string(i), Point(), layer);
            Placed item;
            item.center = object.GetTransform().Position();
            item.layer = layer;
            item.isTrigger = i % 5 == 0;
            if (i % 2 == 0) {
                const glm::vec3 size{Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f)};
                item.collider = &Box(object, size, item.isTrigger);
                item.isBox = true;
                item.half = size * 0.5f;
            } else {
                item.radius = Uniform(0.1f, 1.5f);
                item.collider = &Sphere(object, item.radius, item.isTrigger);
            }
            placed.push_back(item);
            if (i % 7 == 0) {
                // A body's own trigger, wider than the body: it must not hide the body or anything else.
                auto* body = object.AddComponent<RigidBody>();
                body->isKinematic = true;
                Sphere(object, item.isBox ? 2.5f : item.radius + 1.0f, true);
            }
        }
    }
};

TEST_F(CrowdedCastTest, EveryCastFindsTheNearestSolidInItsMaskAsALookAtEachColliderWould) {
    Crowd(400);
    // Some steps first: the resting things then sit in the broadphase's fixed tree, the bodies in its
    // moving one.
    Steps(4);
    const LayerMask masks[] = {LayerMask::Everything(), LayerMask::FromLayers({kObstacle}),
                               LayerMask::FromLayers({kCharacter})};
    int32_t hits = 0;
    for (int32_t i = 0; i < 600; ++i) {
        const glm::vec3 origin = Point();
        glm::vec3 direction = Point() - origin;
        if (glm::length(direction) < 1e-3f)
            continue;
        const float radius = i % 2 == 0 ? 0.0f : Uniform(0.05f, 0.5f);
        const float maxDistance = Uniform(5.0f, 80.0f);
        const LayerMask mask = masks[i % 3];
        const Nearest expected = LookAtEach(placed, origin, radius, direction, maxDistance, mask);
        RaycastHit hit;
        const bool isHit = radius == 0.0f ? world->Raycast(origin, direction, maxDistance, mask, hit)
                                          : world->SphereCast(origin, radius, direction, maxDistance, mask, hit);
        SCOPED_TRACE("cast " + std::to_string(i));
        ASSERT_EQ(isHit, expected.collider != nullptr);
        if (!isHit)
            continue;
        ++hits;
        EXPECT_EQ(hit.collider.Get(), expected.collider);
        EXPECT_EQ(hit.distance, expected.distance);
    }
    EXPECT_GT(hits, 100) << "the crowd is dense enough that most casts meet something";
}

}  // namespace
}  // namespace engine::testing
