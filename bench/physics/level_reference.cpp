/*
 * Judges what a physics world reported for a cast by working the same cast out in double precision
 * against the level's shapes, one after another. The constructor lays the shapes in one list, in
 * the order Found::shape numbers them, so a reported number is also an index into that list. Place
 * then moves the pushables and racers to where the world had them when it cast; it has to run
 * before Check, as racers have no capsule ends until then. Check finds the nearest hit itself and
 * compares, returning an empty string for agreement.
 */
#include "level_reference.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace bench {

using engine::exact::Vec;

namespace {

// Widening float to double is exact, so the reference starts from the very numbers the world was
// given.
Vec ToDouble(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// The columns are the box's own axes in world space: at 90 degrees the first is about (0, 0, -1).
glm::dmat3 Yaw(float degrees) {
    const double angle = glm::radians(static_cast<double>(degrees));
    // Turning about +y: x goes towards -z.
    return glm::dmat3(Vec(std::cos(angle), 0.0, -std::sin(angle)), Vec(0.0, 1.0, 0.0),
                      Vec(std::sin(angle), 0.0, std::cos(angle)));
}

std::string Describe(const Query& query, const Found& found) {
    std::ostringstream out;
    out << (query.radius > 0.0f ? "sphere cast" : "ray") << " from (" << query.origin.x << ", "
        << query.origin.y << ", " << query.origin.z << ") along (" << query.direction.x << ", "
        << query.direction.y << ", " << query.direction.z << ") found ";
    if (found.isHit) {
        out << "shape " << found.shape << " at " << found.distance;
    } else {
        out << "nothing";
    }
    return out.str();
}

}  // namespace

LevelReference::LevelReference(const Level& level) {
    const auto addBox = [&](const LevelBox& box) {
        Shape shape;
        shape.box.center = ToDouble(box.center);
        shape.box.axes = Yaw(box.yaw);
        shape.box.half = ToDouble(box.size) * 0.5;
        shape.layerBit = 1u << static_cast<uint32_t>(box.layer);
        shape.center = shape.box.center;
        // Centre to corner, which holds however the box is turned, so Place can change the axes
        // without touching the bound.
        shape.bound = glm::length(shape.box.half);
        shapes.push_back(shape);
    };
    for (const LevelBox& box : level.statics)
        addBox(box);
    pushableStart = shapes.size();
    for (const LevelBox& box : level.pushables)
        addBox(box);
    racerStart = shapes.size();
    for (size_t i = 0; i < level.racers.size(); ++i) {
        Shape shape;
        shape.isBox = false;
        shape.capsule.radius = kRacerRadius;
        shape.layerBit = 1u << static_cast<uint32_t>(kCharacter);
        // Half the full height reaches the capsule's tips: 0.9, which is 0.55 of half segment plus
        // the 0.35 radius.
        shape.bound = 0.5 * kRacerHeight;
        shapes.push_back(shape);
    }
}

void LevelReference::Place(const LevelPoses& poses) {
    // Poses must come in the level's order and number no more than the level has, since they are
    // matched to shapes by offset from the start index alone.
    for (size_t i = 0; i < poses.pushableCenters.size(); ++i) {
        Shape& shape = shapes[pushableStart + i];
        shape.box.center = ToDouble(poses.pushableCenters[i]);
        shape.box.axes = glm::dmat3(poses.pushableAxes[i]);
        shape.center = shape.box.center;
    }
    for (size_t i = 0; i < poses.racerBottoms.size(); ++i) {
        Shape& shape = shapes[racerStart + i];
        shape.capsule.a = ToDouble(poses.racerBottoms[i]);
        shape.capsule.b = ToDouble(poses.racerTops[i]);
        shape.center = 0.5 * (shape.capsule.a + shape.capsule.b);
    }
}

LevelReference::Cast LevelReference::ToCast(const Query& query) {
    // The direction may not be unit; normalising it here makes the length and the hit distances
    // metres along the cast.
    return {ToDouble(query.origin), glm::normalize(ToDouble(query.direction)), query.length, query.radius};
}

// Whether the cast's swept sphere comes anywhere near the shape's bounding sphere.
bool LevelReference::IsNear(const Shape& shape, const Cast& cast) const {
    // Takes the point of the cast's segment closest to the shape's centre, clamped so that shapes
    // behind the origin or past the end are measured from that end. For a racer and a probe the
    // reach is 0.9 + 0.1 + 0.001 = 1.001; the last millimetre keeps rounding from dropping a shape
    // touched right at its bound.
    const Vec toCenter = shape.center - cast.origin;
    const double along = std::clamp(glm::dot(toCenter, cast.direction), 0.0, cast.length);
    const Vec offset = toCenter - cast.direction * along;
    const double reach = shape.bound + cast.radius + 1e-3;
    return glm::dot(offset, offset) <= reach * reach;
}

std::optional<engine::exact::Hit> LevelReference::CastAt(const Shape& shape, const Cast& cast) const {
    return shape.isBox
               ? engine::exact::Cast(shape.box, cast.origin, cast.direction, cast.length, cast.radius)
               : engine::exact::Cast(shape.capsule, cast.origin, cast.direction, cast.length, cast.radius);
}

double LevelReference::LeastGap(const Shape& shape, const Cast& cast) const {
    return shape.isBox
               ? engine::exact::LeastGap(shape.box, cast.origin, cast.direction, cast.length, cast.radius)
               : engine::exact::LeastGap(shape.capsule, cast.origin, cast.direction, cast.length,
                                         cast.radius);
}

double LevelReference::Distance(const Shape& shape, const Vec& point) const {
    return shape.isBox ? engine::exact::Distance(shape.box, point)
                       : engine::exact::Distance(shape.capsule, point);
}

// Works in three stages: hit or miss must match, then the named shape must be as near as the
// nearest one, then distance and point must match that shape's own exact hit. A failure returns
// before `worst` is touched.
std::string LevelReference::Check(const Query& query, const Found& found, double tolerance,
                                  double& worst) const {
    const Cast cast = ToCast(query);
    std::optional<engine::exact::Hit> nearest;
    size_t nearestShape = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = shapes[i];
        if ((shape.layerBit & query.mask) == 0u || !IsNear(shape, cast))
            continue;
        const auto hit = CastAt(shape, cast);
        // Strictly less, so of two shapes at equal distance the earlier in the list is kept.
        if (hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
            nearestShape = i;
        }
    }
    // Whether some shape is a borderline case for this cast: grazed, or just reached at the end.
    const auto isBorderline = [&] {
        // Searched only when hit and miss disagree, as it goes through the shapes a second time.
        for (const Shape& shape : shapes) {
            if ((shape.layerBit & query.mask) == 0u || !IsNear(shape, cast))
                continue;
            // The second test looks at the sphere where the cast ends: with radius 0.1 and
            // tolerance 0.0001, a shape 0.10005 from that centre counts as just reached.
            if (std::abs(LeastGap(shape, cast)) < tolerance ||
                std::abs(Distance(shape, cast.origin + cast.direction * cast.length) - cast.radius) <
                    tolerance) {
                return true;
            }
        }
        return false;
    };
    if (found.isHit != nearest.has_value()) {
        if (isBorderline())
            return {};
        return Describe(query, found) + (nearest ? ", but shape " + std::to_string(nearestShape) + " is at " +
                                                       std::to_string(nearest->distance)
                                                 : ", but nothing is there");
    }
    if (!found.isHit)
        return {};
    // From here both sides have a hit, so `nearest` holds a value. A shape of -1 is how a world
    // reports a collider it cannot number.
    if (found.shape < 0 || static_cast<size_t>(found.shape) >= shapes.size())
        return Describe(query, found) + ", a shape the level does not have";
    const Shape& named = shapes[static_cast<size_t>(found.shape)];
    // The named shape is cast at afresh because it need not be nearestShape. With tolerance
    // 0.0001, a shape met at 0.50005 passes when the nearest is at 0.5, and its error is then
    // taken from its own 0.50005.
    const auto expected = CastAt(named, cast);
    if (!expected)
        return Describe(query, found) + ", but the cast does not meet that shape";
    if (expected->distance > nearest->distance + tolerance) {
        return Describe(query, found) + ", but shape " + std::to_string(nearestShape) + " is nearer, at " +
               std::to_string(nearest->distance);
    }
    // The larger of the two errors counts, so a right distance with a misplaced contact point
    // still fails.
    const double error = std::max(std::abs(static_cast<double>(found.distance) - expected->distance),
                                  glm::length(ToDouble(found.point) - expected->point));
    // Along a graze a tiny difference in the cast slides the contact far, so a large error is
    // excused there, and left out of `worst`, which therefore takes in no error above the
    // tolerance.
    const bool isGrazing = error > tolerance && std::abs(LeastGap(named, cast)) < tolerance;
    if (error > tolerance && !isGrazing) {
        return Describe(query, found) + " touching at (" + std::to_string(found.point.x) + ", " +
               std::to_string(found.point.y) + ", " + std::to_string(found.point.z) + "), but it is met at " +
               std::to_string(expected->distance) + ", " + std::to_string(error) + " m off";
    }
    if (!isGrazing)
        worst = std::max(worst, error);
    return {};
}

}  // namespace bench
