// The analytic ray and sphere-cast tests against an independent reference: sphere tracing of each
// shape's exact signed distance, over many seeded random casts, with rotated boxes and tilted capsules.

#include "engine/physics/detail/shape_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace engine::detail {
namespace {

using Distance = std::function<float(const btVector3&)>;

// Projects p onto the line through a and b and clamps the result to the segment. With a = (0, -1,
// 0), b = (0, 1, 0) and p = (0, 3, 0), t is 8 / 4 = 2, clamped to 1, so the distance is measured
// from b and is 2. A segment of no length uses t = 0, which avoids dividing by zero.
float SegmentDistance(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float t = ab.length2() > 0.0f ? btClamped((p - a).dot(ab) / ab.length2(), 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Signed distance to a rotated box with half extents h: positive outside, negative inside.
float BoxDistance(const btVector3& p, const btTransform& box, const btVector3& h) {
    // In Bullet a vector times a matrix multiplies by the transpose, which for a rotation is the
    // inverse. This turns p into the box's own axes.
    const btVector3 local = (p - box.getOrigin()) * box.getBasis();
    const btVector3 q(std::abs(local.x()) - h.x(), std::abs(local.y()) - h.y(), std::abs(local.z()) - h.z());
    const btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
    // At most one of the two terms is not zero. With half extents of 0.5, the point (2, 0, 0) has
    // q = (1.5, -0.5, -0.5) and distance 1.5, while the centre has only negative values and gives
    // -0.5, the way to the nearest face.
    return outside.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
}

// What the traced cast found. The distance means something only when isHit is set, and a start
// inside the shape leaves isHit false.
struct Reference {
    bool isHit = false;
    bool startsInside = false;
    float distance = 0.0f;
};

// First t with distance(o + d t) <= radius, by sphere tracing; exact for exact distance functions.
Reference Trace(const Distance& distance, const btVector3& o, const btVector3& d, float maxDistance,
                float radius) {
    Reference result;
    // The comparison is strict, so a sphere that just touches at the start is not inside; the loop
    // then reports a hit at distance 0.
    if (distance(o) < radius) {
        result.startsInside = true;
        return result;
    }
    float t = 0.0f;
    // The step limit ends casts that creep along a surface in tiny gaps. Passing maxDistance ends
    // the loop with isHit still false.
    for (int i = 0; i < 200000 && t <= maxDistance; ++i) {
        const float gap = distance(o + d * t) - radius;
        if (gap < 1e-6f) {
            result.isHit = true;
            result.distance = t;
            break;
        }
        // Nothing is nearer than the gap, so moving that far can't jump over the surface. This
        // holds only if d has unit length.
        t += gap;
    }
    return result;
}

// The ray passes the shape so closely, or ends so near it, that either answer is fair.
bool IsGrazing(const Distance& distance, const btVector3& o, const btVector3& d, float maxDistance,
               float radius) {
    float closest = 1e30f;
    // Samples 4001 points along the cast. The closest value is signed, so a cast that goes deep
    // into the shape ends up clearly negative and does not count as grazing.
    for (int i = 0; i <= 4000; ++i) {
        closest =
            std::min(closest, distance(o + d * (maxDistance * static_cast<float>(i) / 4000.0f)) - radius);
    }
    return std::abs(closest) < 2e-3f || std::abs(distance(o + d * maxDistance) - radius) < 2e-3f;
}

// Estimates the outward direction at p from differences of the distance along each axis. Dividing
// by 2e is left out because the result is normalized anyway; where the differences are all zero,
// the zero vector is returned as it is.
btVector3 Gradient(const Distance& distance, const btVector3& p) {
    constexpr float e = 1e-3f;
    const btVector3 g(distance(p + btVector3(e, 0, 0)) - distance(p - btVector3(e, 0, 0)),
                      distance(p + btVector3(0, e, 0)) - distance(p - btVector3(0, e, 0)),
                      distance(p + btVector3(0, 0, e)) - distance(p - btVector3(0, 0, e)));
    return g.length2() > 0.0f ? g.normalized() : g;
}

// Pairs a reference distance with the cast under test. Both must describe the same geometry, or
// the comparison fails for reasons that have nothing to do with the cast. The cast takes origin,
// radius, direction, maximum distance and the hit to fill.
struct Shape {
    std::string name;
    Distance distance;
    std::function<bool(const btVector3&, float, const btVector3&, float, ShapeHit&)> cast;
};

// Three normally distributed values favour no direction, unlike points drawn from a cube, which
// crowd towards its corners. A vector too short to normalize well is replaced by the y axis.
btVector3 RandomUnit(std::mt19937& random) {
    std::normal_distribution<float> normal(0.0f, 1.0f);
    btVector3 v(normal(random), normal(random), normal(random));
    return v.length2() > 1e-12f ? v.normalized() : btVector3(0, 1, 0);
}

std::vector<Shape> Shapes(std::mt19937& random) {
    std::vector<Shape> shapes;
    const btVector3 center(0.3f, -0.2f, 0.5f);
    // The lambdas capture by value because they are used after this function's locals are gone.
    shapes.push_back({"sphere", [=](const btVector3& p) { return (p - center).length() - 0.8f; },
                      [=](const btVector3& o, float r, const btVector3& d, float max, ShapeHit& hit) {
                          // A radius of exactly 0 selects the ray function, so one Shape covers
                          // both the ray and the sphere cast.
                          return r == 0.0f ? RaySphere(o, d, max, center, 0.8f, hit)
                                           : SphereCastSphere(o, r, d, max, center, 0.8f, hit);
                      }});
    const btVector3 axis = RandomUnit(random) * 0.9f;
    const btVector3 a = center - axis;
    const btVector3 b = center + axis;
    shapes.push_back({"capsule", [=](const btVector3& p) { return SegmentDistance(p, a, b) - 0.45f; },
                      [=](const btVector3& o, float r, const btVector3& d, float max, ShapeHit& hit) {
                          return r == 0.0f ? RayCapsule(o, d, max, a, b, 0.45f, hit)
                                           : SphereCastCapsule(o, r, d, max, a, b, 0.45f, hit);
                      }});
    for (int i = 0; i < 3; ++i) {
        // The three boxes turn by 0.3, 1.0 and 1.7 radians about random axes, and their y half
        // extents are 0.4, 0.6 and 0.8.
        const btTransform box(btQuaternion(RandomUnit(random), static_cast<float>(i) * 0.7f + 0.3f), center);
        const btVector3 half(0.9f, 0.4f + 0.2f * static_cast<float>(i), 0.6f);
        shapes.push_back({"box " + std::to_string(i),
                          [=](const btVector3& p) { return BoxDistance(p, box, half); },
                          [=](const btVector3& o, float r, const btVector3& d, float max, ShapeHit& hit) {
                              return r == 0.0f ? RayBox(o, d, max, box, half, hit)
                                               : SphereCastBox(o, r, d, max, box, half, hit);
                          }});
    }
    return shapes;
}

TEST(ShapeQueries, MatchSphereTracingOfExactDistances) {
    // The fixed seed keeps the generator's sequence the same on every run. Shapes draws from it
    // first, so an extra draw there changes all the casts that follow.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> spread(-1.6f, 1.6f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const std::vector<Shape> shapes = Shapes(random);
    for (const float radius : {0.0f, 0.1f, 0.35f, 1.2f}) {
        for (const Shape& shape : shapes) {
            int hits = 0;
            int misses = 0;
            for (int i = 0; i < 1500; ++i) {
                // Origins lie 2 to 6 units from the shapes' common centre. The shapes reach at
                // most about 1.35 from it, so only the largest radius, 1.2, can make a cast start
                // overlapping: 1.35 + 1.2 is more than 2.
                const btVector3 origin =
                    btVector3(0.3f, -0.2f, 0.5f) + RandomUnit(random) * (2.0f + 4.0f * unit(random));
                // Aim near the shape, and now and then well wide of it.
                const btVector3 aim(spread(random), spread(random), spread(random));
                const btVector3 direction = (aim - origin).normalized();
                const float maxDistance = 1.0f + 8.0f * unit(random);
                const Reference expected = Trace(shape.distance, origin, direction, maxDistance, radius);
                ShapeHit hit;
                const bool isHit = shape.cast(origin, radius, direction, maxDistance, hit);
                const std::string where =
                    shape.name + " radius " + std::to_string(radius) + " cast " + std::to_string(i);
                if (expected.startsInside) {
                    EXPECT_FALSE(isHit) << where << ": starts overlapping";
                    continue;
                }
                // Only a disagreement is excused, and only for a close call. Testing isHit first
                // also saves the 4001 samples of IsGrazing for the casts that agree.
                if (isHit != expected.isHit &&
                    IsGrazing(shape.distance, origin, direction, maxDistance, radius))
                    continue;
                ASSERT_EQ(isHit, expected.isHit) << where;
                if (!isHit) {
                    ++misses;
                    continue;
                }
                ++hits;
                EXPECT_NEAR(hit.distance, expected.distance, 2e-3f) << where;
                // Where the sphere's centre is at the moment of contact; for a ray it is the hit
                // point itself.
                const btVector3 center = origin + direction * hit.distance;
                // The contact lies on the surface, the sphere's centre one radius out along the normal.
                EXPECT_NEAR(shape.distance(hit.point), 0.0f, 2e-3f) << where;
                EXPECT_NEAR((center - hit.point).length(), radius, 2e-3f) << where;
                EXPECT_NEAR(hit.normal.length(), 1.0f, 1e-4f) << where;
                // The gradient is taken slightly outside the surface, along the reported normal,
                // because on an edge or corner of a box the surface itself has no single normal. A
                // dot product above 0.99 allows about 8 degrees of difference.
                const btVector3 outward = Gradient(shape.distance, hit.point + hit.normal * 0.01f);
                EXPECT_GT(hit.normal.dot(outward), 0.99f) << where;
            }
            // The casts must cover both outcomes, or the comparison says little.
            EXPECT_GT(hits, 200) << shape.name;
            EXPECT_GT(misses, 100) << shape.name;
        }
    }
}

// A radius of 0 means a ray, and distance is not looked at when isHit is false.
struct EdgeCase {
    std::string name;
    btVector3 origin;
    btVector3 direction;
    float maxDistance;
    float radius;
    bool isHit;
    float distance;
};

// The unit box at the origin (half extents 0.5).
TEST(ShapeQueries, BoxEdgeCases) {
    const btTransform box = btTransform::getIdentity();
    const btVector3 half(0.5f, 0.5f, 0.5f);
    // For the sphere touching an edge, the centre passes 0.7 - 0.5 = 0.2 beside the box, so
    // contact comes sqrt(0.0625 - 0.04) = 0.15 before the face's plane, at 2.35. At 0.76 the gap
    // is 0.26, more than the radius, and it misses. On the diagonal the corner is sqrt(0.75) from
    // the centre, which leaves about 2.3 to travel.
    const std::vector<EdgeCase> cases = {
        {"straight at a face", {0, 0, -3}, {0, 0, 1}, 10, 0, true, 2.5f},
        {"length ends just short", {0, 0, -3}, {0, 0, 1}, 2.49f, 0, false, 0},
        {"length ends exactly on the face", {0, 0, -3}, {0, 0, 1}, 2.5f, 0, true, 2.5f},
        {"origin inside", {0, 0, 0}, {0, 0, 1}, 10, 0, false, 0},
        {"heading away", {0, 0, -3}, {0, 0, -1}, 10, 0, false, 0},
        {"parallel beside a face", {0.6f, 0, -3}, {0, 0, 1}, 10, 0, false, 0},
        {"sphere at a face", {0, 0, -3}, {0, 0, 1}, 10, 0.25f, true, 2.25f},
        {"sphere overlapping at start", {0, 0, -0.6f}, {0, 0, 1}, 10, 0.25f, false, 0},
        {"sphere passing an edge by a hair", {0.76f, 0, -3}, {0, 0, 1}, 10, 0.25f, false, 0},
        {"sphere touching an edge",
         {0.7f, 0, -3},
         {0, 0, 1},
         10,
         0.25f,
         true,
         3.0f - 0.5f - std::sqrt(0.25f * 0.25f - 0.2f * 0.2f)},
        {"sphere at a corner along the diagonal",
         {2, 2, 2},
         btVector3(-1, -1, -1).normalized(),
         10,
         0.3f,
         true,
         std::sqrt(12.0f) - std::sqrt(0.75f) - 0.3f},
    };
    for (const EdgeCase& c : cases) {
        ShapeHit hit;
        const bool isHit =
            c.radius == 0.0f ? RayBox(c.origin, c.direction, c.maxDistance, box, half, hit)
                             : SphereCastBox(c.origin, c.radius, c.direction, c.maxDistance, box, half, hit);
        ASSERT_EQ(isHit, c.isHit) << c.name;
        if (isHit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST(ShapeQueries, CapsuleAlongItsAxisMeetsTheCap) {
    ShapeHit hit;
    // The segment ends at y = 1 and the radius is 0.5, so the cap's top is at 1.5 and the ray
    // travels 5 - 1.5.
    ASSERT_TRUE(RayCapsule({0, 5, 0}, {0, -1, 0}, 10, {0, -1, 0}, {0, 1, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-5f);
    // Starting inside the cylinder part but beyond the cap: only the cap is in the way.
    ASSERT_TRUE(RayCapsule({0.2f, 3, 0}, {0, -1, 0}, 10, {0, -1, 0}, {0, 1, 0}, 0.5f, hit));
    // At 0.2 from the axis the cap rises sqrt(0.25 - 0.04), about 0.458, above the segment's end
    // at y = 1. From y = 3 that leaves about 1.542.
    EXPECT_NEAR(hit.distance, 2.0f - std::sqrt(0.25f - 0.04f), 1e-5f);
    EXPECT_FALSE(RayCapsule({0, 0.5f, 0}, {1, 0, 0}, 10, {0, -1, 0}, {0, 1, 0}, 0.5f, hit))
        << "starts inside";
}

}  // namespace
}  // namespace engine::detail
