// The float casts at long range, held to the exact double-precision reference: a table of shapes placed
// where a level puts them (far from the world's origin), thin and thick cast radii, and casts from 1 to
// 100 units away aimed at faces, edges, corners, capsule sides and caps, hitting and just missing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/detail/shape_queries.h"
#include "exact_casts.h"

namespace engine::detail {
namespace {

constexpr double kTolerance = 1e-4;  // 0.1 mm
// How far sideways float coordinates of a hundred metres or so may put a point: a few of their steps.
constexpr double kSideways = 1e-5;

exact::Vec ToDouble(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct Shape {
    std::string name;
    // The engine's cast, and the same shape for the reference.
    std::function<bool(const btVector3&, float, const btVector3&, float, ShapeHit&)> cast;
    std::function<std::optional<exact::Hit>(const exact::Vec&, const exact::Vec&, double, double)> reference;
    std::function<double(const exact::Vec&, const exact::Vec&, double, double)> leastGap;
    std::function<double(const exact::Vec&)> distance;
    // Points on the surface to aim at, each with the way out of the shape there.
    std::vector<std::pair<btVector3, btVector3>> aims;
};

Shape MakeBox(const std::string& name, const btVector3& center, const btQuaternion& rotation,
              const btVector3& half) {
    const btTransform placed(rotation, center);
    exact::Box box;
    box.center = ToDouble(center);
    for (int c = 0; c < 3; ++c)
        box.axes[c] = ToDouble(placed.getBasis().getColumn(c));
    box.half = ToDouble(half);
    Shape shape;
    shape.name = name;
    shape.cast = [=](const btVector3& o, float r, const btVector3& d, float max, ShapeHit& hit) {
        return r == 0.0f ? RayBox(o, d, max, placed, half, hit)
                         : SphereCastBox(o, r, d, max, placed, half, hit);
    };
    shape.reference = [=](const exact::Vec& o, const exact::Vec& d, double max, double r) {
        return exact::Cast(box, o, d, max, r);
    };
    shape.leastGap = [=](const exact::Vec& o, const exact::Vec& d, double max, double r) {
        return exact::LeastGap(box, o, d, max, r);
    };
    shape.distance = [=](const exact::Vec& p) { return exact::Distance(box, p); };
    // Face centres, edge middles, points a little way along edges, and corners.
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x == 0 && y == 0 && z == 0)
                    continue;
                const btVector3 out(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                btVector3 local = out * half;
                if (std::abs(x) + std::abs(y) + std::abs(z) == 2)
                    local += btVector3(x == 0 ? 0.37f : 0.0f, y == 0 ? -0.21f : 0.0f, z == 0 ? 0.29f : 0.0f) *
                             half;
                shape.aims.push_back({placed(local), placed.getBasis() * out.normalized()});
            }
        }
    }
    return shape;
}

Shape MakeCapsule(const std::string& name, const btVector3& a, const btVector3& b, float radius) {
    const exact::Capsule capsule{ToDouble(a), ToDouble(b), radius};
    Shape shape;
    shape.name = name;
    shape.cast = [=](const btVector3& o, float r, const btVector3& d, float max, ShapeHit& hit) {
        if (a == b)
            return r == 0.0f ? RaySphere(o, d, max, a, radius, hit)
                             : SphereCastSphere(o, r, d, max, a, radius, hit);
        return r == 0.0f ? RayCapsule(o, d, max, a, b, radius, hit)
                         : SphereCastCapsule(o, r, d, max, a, b, radius, hit);
    };
    shape.reference = [=](const exact::Vec& o, const exact::Vec& d, double max, double r) {
        return exact::Cast(capsule, o, d, max, r);
    };
    shape.leastGap = [=](const exact::Vec& o, const exact::Vec& d, double max, double r) {
        return exact::LeastGap(capsule, o, d, max, r);
    };
    shape.distance = [=](const exact::Vec& p) { return exact::Distance(capsule, p); };
    const btVector3 axis = a == b ? btVector3(0, 1, 0) : (b - a).normalized();
    const btVector3 across = axis.cross(btVector3(0.3f, 0.1f, 0.9f)).normalized();
    const btVector3 other = axis.cross(across);
    for (const btVector3& out : {across, -across, other, (across + other).normalized()}) {
        shape.aims.push_back({a.lerp(b, 0.5f) + out * radius, out});  // the side
        shape.aims.push_back({a + out * radius, out});                // where the side meets a cap
        shape.aims.push_back({b + (out + axis).normalized() * radius, (out + axis).normalized()});
    }
    shape.aims.push_back({b + axis * radius, axis});  // the top of a cap
    shape.aims.push_back({a - axis * radius, -axis});
    return shape;
}

std::vector<Shape> Shapes() {
    return {
        MakeBox("obstacle", {12.25f, 1.0f, 97.5f}, btQuaternion::getIdentity(), {1.0f, 1.0f, 1.0f}),
        MakeBox("turned pushable", {-7.3f, 0.7f, 61.2f}, btQuaternion(btVector3(0, 1, 0), 0.5236f),
                {0.7f, 0.7f, 0.7f}),
        MakeBox("tilted slab", {3.1f, 2.2f, 40.8f},
                btQuaternion(btVector3(0.3f, 0.8f, -0.5f).normalized(), 1.1f), {2.0f, 0.5f, 0.25f}),
        MakeCapsule("racer", {-4.2f, 0.35f, 88.6f}, {-4.2f, 1.45f, 88.6f}, 0.35f),
        MakeCapsule("leaning capsule", {6.0f, 0.4f, 70.3f}, {6.7f, 1.1f, 71.0f}, 0.2f),
        MakeCapsule("ball", {0.5f, 1.5f, 75.0f}, {0.5f, 1.5f, 75.0f}, 0.5f),
    };
}

// Ways in: each is turned to come from outside the aim point's face.
std::vector<btVector3> Approaches() {
    return {btVector3(0.2f, -0.1f, 1.0f).normalized(), btVector3(-1.0f, 0.05f, 0.3f).normalized(),
            btVector3(0.6f, -0.7f, -0.4f).normalized(), btVector3(0.0f, 1.0f, 0.001f).normalized(),
            btVector3(0.577f, 0.577f, 0.577f).normalized()};
}

struct Case {
    const Shape* shape;
    float radius;
    btVector3 origin;
    btVector3 direction;
    float maxDistance;
    std::string name;
};

std::vector<Case> Cases(const std::vector<Shape>& shapes) {
    std::vector<Case> cases;
    for (const Shape& shape : shapes) {
        for (const float radius : {0.0f, 0.01f, 0.03f, 0.05f, 0.07f, 0.1f}) {
            for (const float range : {1.0f, 8.0f, 20.0f, 36.0f, 60.0f, 100.0f}) {
                for (size_t aim = 0; aim < shape.aims.size(); ++aim) {
                    const auto& [point, out] = shape.aims[aim];
                    for (const btVector3& approach : Approaches()) {
                        const btVector3 d = approach.dot(out) > 0.0f ? -approach : approach;
                        // The sphere's centre aimed at the surface, just inside its reach and just outside.
                        for (const float reach : {0.0f, 0.9f, 1.1f}) {
                            const btVector3 origin = point + out * (radius * reach) - d * range;
                            for (const float maxDistance : {range + 2.0f, range - 0.5f}) {
                                cases.push_back({&shape, radius, origin, d, maxDistance,
                                                 shape.name + " radius " + std::to_string(radius) +
                                                     " range " + std::to_string(range) + " aim " +
                                                     std::to_string(aim) + " reach " + std::to_string(reach) +
                                                     " max " + std::to_string(maxDistance)});
                            }
                        }
                    }
                }
            }
        }
    }
    return cases;
}

TEST(ShapeQueriesPrecision, LongCastsMatchTheExactReferenceToATenthOfAMillimetre) {
    const std::vector<Shape> shapes = Shapes();
    int compared = 0;
    int waived = 0;
    int misses = 0;
    double worst = 0.0;
    for (const Case& c : Cases(shapes)) {
        const Shape& shape = *c.shape;
        const exact::Vec o = ToDouble(c.origin);
        const exact::Vec d = glm::normalize(ToDouble(c.direction));
        const auto expected = shape.reference(o, d, c.maxDistance, c.radius);
        ShapeHit hit;
        const bool isHit = shape.cast(c.origin, c.radius, c.direction, c.maxDistance, hit);
        if (isHit != expected.has_value()) {
            // Only a cast that grazes the shape, or ends right at it, may differ.
            const double gap = shape.leastGap(o, d, c.maxDistance, c.radius);
            const double end = shape.distance(o + d * static_cast<double>(c.maxDistance)) - c.radius;
            ASSERT_TRUE(std::abs(gap) < kTolerance || std::abs(end) < kTolerance)
                << c.name << ": " << (isHit ? "hit" : "missed") << ", least gap " << gap;
            ++waived;
            continue;
        }
        ++compared;
        if (!isHit) {
            ++misses;
            continue;
        }
        // A cast that meets the surface at a slant of cosine c moves its hit by 1 / c times any sideways
        // error: a grazing hit is ill-conditioned in any precision, so the allowance grows as 1 / c from
        // 0.1 mm head-on. Off the surface, where it matters, the point must stay within 0.1 mm regardless.
        const double cosine = std::abs(glm::dot(d, expected->normal));
        const double allowed = kTolerance + kSideways / std::max(cosine, 1e-9);
        const double error = std::abs(hit.distance - expected->distance);
        if (error >= allowed && std::abs(shape.leastGap(o, d, c.maxDistance, c.radius)) < kTolerance) {
            // Skimming along the surface (a ray along a capsule's side): it touches all the way.
            ++waived;
            continue;
        }
        worst = std::max(worst, error * std::min(1.0, cosine / 0.1));
        EXPECT_LT(error, allowed) << c.name << ", slant cosine " << cosine;
        EXPECT_LT(glm::length(ToDouble(hit.point) - expected->point), allowed) << c.name;
        EXPECT_LT(std::abs(shape.distance(ToDouble(hit.point))), kTolerance)
            << c.name << ": the reported point is off the surface";
        if (!expected->isOnEdge && cosine > 0.01) {
            EXPECT_GT(glm::dot(ToDouble(hit.normal), expected->normal), 0.9999) << c.name;
        }
    }
    // Both outcomes well covered, and hardly anything let off as grazing.
    EXPECT_GT(compared - misses, 5000);
    EXPECT_GT(misses, 2000);
    EXPECT_LT(waived, compared / 100);
    RecordProperty("worst_distance_error_m", std::to_string(worst));
}

}  // namespace
}  // namespace engine::detail
