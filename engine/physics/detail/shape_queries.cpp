#include "engine/physics/detail/shape_queries.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::detail {
namespace {

// A hit point can coincide with the centre or axis it is measured from, for instance at radius 0,
// where dividing by the length would give NaN. The callers pass the reversed ray direction as the
// fallback.
btVector3 SafeNormal(const btVector3& v, const btVector3& fallback) {
    const btScalar length2 = v.length2();
    return length2 > btScalar(1e-20) ? v / btSqrt(length2) : fallback;
}

// Ray against a box of half extents `h` at the origin, axes aligned; the origin is known to be outside.
bool RayLocalBox(const btVector3& o, const btVector3& d, float maxDistance, const btVector3& h,
                 ShapeHit& hit) {
    // The slab method: the ray is in the box while it lies between both faces on all three axes,
    // so the latest entry and the earliest exit bound the overlap. With h = 1 on each axis, o =
    // (-3, 0, 0) and d = (1, 0, 0), x gives t1 = 2 and t2 = 4, and the hit is at 2.
    float enter = -SIMD_INFINITY;
    float exit = SIMD_INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: there is nothing to divide by, and the ray either stays
        // between them for its whole length or never enters.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i])
                return false;
            continue;
        }
        const float inverse = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inverse;
        float t2 = (h[i] - o[i]) * inverse;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit)
            return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.point = o + d * enter;
    hit.normal.setZero();
    // The face entered last looks back at the ray, so its normal has the opposite sign to the
    // direction on that axis.
    hit.normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Where the line from `m` (relative to the centre) along unit `d` enters the sphere: `along` is negative
// when `m` lies inside. Solved from the line's nearest point to the centre, as a vector: the textbook
// quadratic subtracts squares of the range and keeps only float noise of a thin sphere's radius.
bool EnterSphere(const btVector3& m, const btVector3& d, float radius, float& along) {
    const float closest = -m.dot(d);
    const float discriminant = radius * radius - (m + d * closest).length2();
    if (discriminant < 0.0f)
        return false;
    along = closest - std::sqrt(discriminant);
    return true;
}

// The capsule round a-b from an origin known to be outside it.
bool CastCapsuleFromOutside(const btVector3& origin, const btVector3& direction, float maxDistance,
                            const btVector3& a, const btVector3& b, float radius, ShapeHit& hit) {
    const btVector3 axis = b - a;
    const float axisLength2 = axis.length2();
    // Solved from where the ray comes within reach of the capsule (all of it lies within `reach` of its
    // middle), so the terms are of the capsule's size whatever the range.
    const float reach = 0.5f * std::sqrt(axisLength2) + radius;
    const float start = std::max(0.0f, (a + axis * 0.5f - origin).dot(direction) - reach);
    if (start > maxDistance)
        return false;
    const btVector3 from = origin + direction * start;
    const btVector3 m = from - a;

    // The infinite cylinder first, in the plane across the axis and from the line's nearest point to the
    // axis, as for the sphere. The capsule lies inside it, so missing it misses everything.
    const float length = std::sqrt(axisLength2);
    const btVector3 u = axis / length;
    const btVector3 across = m - u * m.dot(u);
    const btVector3 slant = direction - u * direction.dot(u);
    const float slant2 = slant.length2();
    if (slant2 > 1e-9f) {
        const float closest = -across.dot(slant) / slant2;
        const float discriminant = radius * radius - (across + slant * closest).length2();
        if (discriminant < 0.0f)
            return false;
        const float along = closest - std::sqrt(discriminant / slant2);
        const float s = (m + direction * along).dot(u);
        if (start + along >= 0.0f && s >= 0.0f && s <= length) {
            const float t = start + along;
            if (t > maxDistance)
                return false;
            hit.distance = t;
            hit.point = origin + direction * t;
            hit.normal = SafeNormal(across + slant * along, -direction);
            return true;
        }
    }
    // Through one of the caps: the nearer sphere the ray enters ahead (a sphere it heads away from lies
    // behind it).
    bool isFound = false;
    for (const btVector3* cap : {&a, &b}) {
        const btVector3 fromCap = from - *cap;
        float along = 0.0f;
        if (fromCap.dot(direction) > 0.0f || !EnterSphere(fromCap, direction, radius, along))
            continue;
        const float t = std::max(0.0f, start + along);
        if (t > maxDistance || (isFound && t >= hit.distance))
            continue;
        isFound = true;
        hit.distance = t;
        hit.point = origin + direction * t;
        hit.normal = SafeNormal(fromCap + direction * (t - start), -direction);
    }
    return isFound;
}

}  // namespace

bool RaySphere(const btVector3& origin, const btVector3& direction, float maxDistance,
               const btVector3& center, float radius, ShapeHit& hit) {
    const btVector3 m = origin - center;
    if (m.length2() < radius * radius)
        return false;  // starts inside
    const float b = m.dot(direction);
    if (b > 0.0f)
        return false;  // outside and heading away
    // From a radius short of the ray's nearest point to the centre.
    const float start = std::max(0.0f, -b - radius);
    if (start > maxDistance)
        return false;
    const btVector3 near = m + direction * start;
    float along = 0.0f;
    if (!EnterSphere(near, direction, radius, along))
        return false;
    const float t = std::max(0.0f, start + along);
    if (t > maxDistance)
        return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = SafeNormal(near + direction * along, -direction);
    return true;
}

bool RayCapsule(const btVector3& origin, const btVector3& direction, float maxDistance, const btVector3& a,
                const btVector3& b, float radius, ShapeHit& hit) {
    const btVector3 axis = b - a;
    const float axisLength2 = axis.length2();
    if (axisLength2 < 1e-12f)
        return RaySphere(origin, direction, maxDistance, a, radius, hit);
    // Starts inside: the origin is within `radius` of the segment.
    const btVector3 m = origin - a;
    const float along = btClamped(m.dot(axis) / axisLength2, 0.0f, 1.0f);
    if ((m - axis * along).length2() < radius * radius)
        return false;
    return CastCapsuleFromOutside(origin, direction, maxDistance, a, b, radius, hit);
}

bool RayBox(const btVector3& origin, const btVector3& direction, float maxDistance, const btTransform& box,
            const btVector3& halfExtents, ShapeHit& hit) {
    const btMatrix3x3& basis = box.getBasis();
    // v * basis is basis-transposed times v: into the box's axes.
    const btVector3 o = (origin - box.getOrigin()) * basis;
    const btVector3 d = direction * basis;
    if (std::abs(o.x()) < halfExtents.x() && std::abs(o.y()) < halfExtents.y() &&
        std::abs(o.z()) < halfExtents.z()) {
        return false;
    }
    ShapeHit local;
    if (!RayLocalBox(o, d, maxDistance, halfExtents, local))
        return false;
    hit.distance = local.distance;
    hit.point = origin + direction * local.distance;
    hit.normal = basis * local.normal;
    return true;
}

bool SphereCastSphere(const btVector3& origin, float castRadius, const btVector3& direction,
                      float maxDistance, const btVector3& center, float radius, ShapeHit& hit) {
    if (!RaySphere(origin, direction, maxDistance, center, radius + castRadius, hit))
        return false;
    hit.point -= hit.normal * castRadius;
    return true;
}

bool SphereCastCapsule(const btVector3& origin, float castRadius, const btVector3& direction,
                       float maxDistance, const btVector3& a, const btVector3& b, float radius,
                       ShapeHit& hit) {
    if (!RayCapsule(origin, direction, maxDistance, a, b, radius + castRadius, hit))
        return false;
    hit.point -= hit.normal * castRadius;
    return true;
}

bool SphereCastBox(const btVector3& origin, float castRadius, const btVector3& direction, float maxDistance,
                   const btTransform& box, const btVector3& halfExtents, ShapeHit& hit) {
    if (castRadius <= 0.0f)
        return RayBox(origin, direction, maxDistance, box, halfExtents, hit);
    const btMatrix3x3& basis = box.getBasis();
    const btVector3 o = (origin - box.getOrigin()) * basis;
    const btVector3 d = direction * basis;
    const btVector3& h = halfExtents;
    // Overlapping where it starts: the box's nearest point is closer than the radius.
    btVector3 nearest = o;
    nearest.setMax(-h);
    nearest.setMin(h);
    if ((o - nearest).length2() < castRadius * castRadius)
        return false;

    // The box grown by the radius (its corners still square), entered no earlier than the start. Solved
    // from where the cast comes within reach of the box, so the edge and corner tests below work with
    // numbers of the box's size, not the range's.
    const btVector3 grown = h + btVector3(castRadius, castRadius, castRadius);
    const float start = std::max(0.0f, -o.dot(d) - grown.length());
    if (start > maxDistance)
        return false;
    const btVector3 from = o + d * start;
    const float rest = maxDistance - start;
    float enter = 0.0f;
    float exit = rest;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (from[i] < -grown[i] || from[i] > grown[i])
                return false;
            continue;
        }
        const float inverse = 1.0f / d[i];
        float t1 = (-grown[i] - from[i]) * inverse;
        float t2 = (grown[i] - from[i]) * inverse;
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit)
            return false;
    }
    // Where the centre enters the grown box says whether the sphere meets a face, an edge or a corner.
    const btVector3 p = from + d * enter;
    int outside[3];
    int count = 0;
    int faceAxis = 0;
    for (int i = 0; i < 3; ++i) {
        outside[i] = p[i] < -h[i] ? -1 : (p[i] > h[i] ? 1 : 0);
        if (outside[i] != 0) {
            ++count;
            faceAxis = i;
        }
    }
    ShapeHit local;
    if (count == 0) {
        return false;  // only by rounding: the start test already ruled out an overlap
    } else if (count == 1) {
        local.distance = enter;
        local.normal.setZero();
        local.normal[faceAxis] = static_cast<float>(outside[faceAxis]);
        local.point = p - local.normal * castRadius;
    } else {
        btVector3 corner;
        for (int i = 0; i < 3; ++i)
            corner[i] = outside[i] >= 0 ? h[i] : -h[i];
        bool found = false;
        for (int edgeAxis = 0; edgeAxis < 3; ++edgeAxis) {
            // An edge region has one axis inside: only the edge along it can be met. A corner region
            // tries the three edges that meet at the corner.
            if (count == 2 && outside[edgeAxis] != 0)
                continue;
            btVector3 edgeFrom = corner;
            btVector3 edgeTo = corner;
            if (count == 2) {
                edgeFrom[edgeAxis] = -h[edgeAxis];
                edgeTo[edgeAxis] = h[edgeAxis];
            } else {
                edgeTo[edgeAxis] = -corner[edgeAxis];
            }
            // `from` is outside the rounded box (it is at least the grown box's half diagonal from the
            // middle), so outside every edge's capsule.
            ShapeHit edge;
            if (CastCapsuleFromOutside(from, d, rest, edgeFrom, edgeTo, castRadius, edge) &&
                (!found || edge.distance < local.distance)) {
                edge.point -= edge.normal * castRadius;
                local = edge;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    hit.distance = start + local.distance;
    hit.point = box.getOrigin() + basis * local.point;
    hit.normal = basis * local.normal;
    return true;
}

}  // namespace engine::detail
