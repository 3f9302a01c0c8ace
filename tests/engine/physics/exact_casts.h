#pragma once
// Exact ray and sphere casts in double precision, written plainly and apart from the engine's: the
// reference its float casts are held to in the tests and in the physics benchmark. A sphere cast of
// radius R against a shape is a ray against the shape grown by R: a box grown by R is its six faces
// pushed out by R, twelve cylinders round its edges and eight spheres on its corners; a capsule grown by
// R is a capsule of radius r + R. A cast that starts inside (a ray) or overlapping (a sphere) finds
// nothing, as the engine's do.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

namespace engine::exact {

using Vec = glm::dvec3;

struct Box {
    Vec center{0.0};
    glm::dmat3 axes{1.0};  // columns: the box's own x, y and z in the world
    Vec half{0.5};
};

// The capsule round the segment from a to b; a sphere when a == b.
struct Capsule {
    Vec a{0.0};
    Vec b{0.0};
    double radius = 0.5;
};

struct Hit {
    double distance = 0.0;  // how far the ray, or the sphere's centre, went
    Vec point{0.0};         // where it touches the shape
    Vec normal{0.0};        // out of the shape there
    // A ray that met a box right on an edge, where either face's normal is fair.
    bool isOnEdge = false;
};

inline constexpr double kNone = std::numeric_limits<double>::infinity();

inline Vec ClosestOnSegment(const Vec& p, const Vec& a, const Vec& b) {
    const Vec ab = b - a;
    const double length2 = glm::dot(ab, ab);
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return a + ab * t;
}

// Signed: negative inside.
inline double Distance(const Box& box, const Vec& p) {
    const Vec local = glm::transpose(box.axes) * (p - box.center);
    const Vec q = glm::abs(local) - box.half;
    return glm::length(glm::max(q, Vec(0.0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
}

inline double Distance(const Capsule& capsule, const Vec& p) {
    return glm::length(p - ClosestOnSegment(p, capsule.a, capsule.b)) - capsule.radius;
}

inline Vec ClosestOnBox(const Box& box, const Vec& p) {
    const Vec local = glm::clamp(glm::transpose(box.axes) * (p - box.center), -box.half, box.half);
    return box.center + box.axes * local;
}

// First t >= 0 where the ray from o along d meets the sphere, or kNone. A box's axes made from floats are
// a hair off square, so its local directions are a hair off unit length: d need not be unit.
inline double RaySphere(const Vec& o, const Vec& d, const Vec& c, double r) {
    const Vec m = o - c;
    const double a = glm::dot(d, d);
    const double b = glm::dot(m, d);
    const double disc = b * b - a * (glm::dot(m, m) - r * r);
    if (disc < 0.0)
        return kNone;
    const double t = (-b - std::sqrt(disc)) / a;
    return t >= 0.0 ? t : kNone;
}

// First t >= 0 where the ray meets the side of the cylinder round the segment a-b, or kNone.
inline double RayCylinderSide(const Vec& o, const Vec& d, const Vec& a, const Vec& b, double r) {
    const Vec axis = b - a;
    const double length = glm::length(axis);
    if (length <= 0.0)
        return kNone;
    const Vec u = axis / length;
    const Vec m = o - a;
    const Vec mPerp = m - u * glm::dot(m, u);
    const Vec dPerp = d - u * glm::dot(d, u);
    const double qa = glm::dot(dPerp, dPerp);
    if (qa <= 0.0)
        return kNone;
    const double qb = glm::dot(mPerp, dPerp);
    const double disc = qb * qb - qa * (glm::dot(mPerp, mPerp) - r * r);
    if (disc < 0.0)
        return kNone;
    const double t = (-qb - std::sqrt(disc)) / qa;
    const double s = glm::dot(m + d * t, u);
    return t >= 0.0 && s >= 0.0 && s <= length ? t : kNone;
}

inline std::optional<Hit> Cast(const Capsule& capsule, const Vec& o, const Vec& d, double maxDistance,
                               double castRadius) {
    if (Distance(capsule, o) < castRadius)
        return std::nullopt;
    const double r = capsule.radius + castRadius;
    const double t = std::min({RayCylinderSide(o, d, capsule.a, capsule.b, r), RaySphere(o, d, capsule.a, r),
                               RaySphere(o, d, capsule.b, r)});
    if (!(t <= maxDistance))
        return std::nullopt;
    Hit hit;
    hit.distance = t;
    const Vec center = o + d * t;
    const Vec axisPoint = ClosestOnSegment(center, capsule.a, capsule.b);
    hit.normal = glm::normalize(center - axisPoint);
    hit.point = axisPoint + hit.normal * capsule.radius;
    return hit;
}

inline std::optional<Hit> Cast(const Box& box, const Vec& o, const Vec& d, double maxDistance,
                               double castRadius) {
    if (Distance(box, o) < castRadius || (castRadius == 0.0 && Distance(box, o) < 0.0))
        return std::nullopt;
    const glm::dmat3 toLocal = glm::transpose(box.axes);
    const Vec lo = toLocal * (o - box.center);
    const Vec ld = toLocal * d;
    const Vec& h = box.half;
    double best = kNone;
    int bestFace = -1;
    for (int k = 0; k < 3; ++k) {
        for (const double side : {-1.0, 1.0}) {
            if (ld[k] * side >= 0.0)
                continue;  // leaving through this face, or along it
            const double t = (side * (h[k] + castRadius) - lo[k]) / ld[k];
            const Vec p = lo + ld * t;
            const int u = (k + 1) % 3;
            const int v = (k + 2) % 3;
            if (t >= 0.0 && t < best && std::abs(p[u]) <= h[u] && std::abs(p[v]) <= h[v]) {
                best = t;
                bestFace = k * 2 + (side > 0.0 ? 1 : 0);
            }
        }
    }
    if (castRadius > 0.0) {
        for (int k = 0; k < 3; ++k) {
            const int u = (k + 1) % 3;
            const int v = (k + 2) % 3;
            for (const double su : {-1.0, 1.0}) {
                for (const double sv : {-1.0, 1.0}) {
                    Vec a(0.0);
                    a[u] = su * h[u];
                    a[v] = sv * h[v];
                    Vec b = a;
                    a[k] = -h[k];
                    b[k] = h[k];
                    best = std::min({best, RayCylinderSide(lo, ld, a, b, castRadius),
                                     RaySphere(lo, ld, a, castRadius), RaySphere(lo, ld, b, castRadius)});
                }
            }
        }
    }
    if (!(best <= maxDistance))
        return std::nullopt;
    Hit hit;
    hit.distance = best;
    const Vec center = o + d * best;
    if (castRadius > 0.0) {
        hit.point = ClosestOnBox(box, center);
        hit.normal = glm::normalize(center - hit.point);
        return hit;
    }
    hit.point = center;
    Vec normal(0.0);
    normal[bestFace / 2] = bestFace % 2 == 1 ? 1.0 : -1.0;
    hit.normal = box.axes * normal;
    const Vec local = lo + ld * best;
    int atBound = 0;
    for (int k = 0; k < 3; ++k)
        atBound += std::abs(std::abs(local[k]) - h[k]) < 1e-4 ? 1 : 0;
    hit.isOnEdge = atBound >= 2;
    return hit;
}

// The least gap between the shape and the cast's sphere (a point for a ray) along the whole cast:
// negative where it goes in. Near zero, hit and miss are both fair answers. The gap along a line is
// convex for a convex shape, so a ternary search finds its least value.
template <class Shape>
double LeastGap(const Shape& shape, const Vec& o, const Vec& d, double maxDistance, double castRadius) {
    double low = 0.0;
    double high = maxDistance;
    for (int i = 0; i < 200; ++i) {
        const double a = low + (high - low) / 3.0;
        const double b = high - (high - low) / 3.0;
        if (Distance(shape, o + d * a) < Distance(shape, o + d * b)) {
            high = b;
        } else {
            low = a;
        }
    }
    return Distance(shape, o + d * (0.5 * (low + high))) - castRadius;
}

}  // namespace engine::exact
