/*
 * Finds where a ray or a moving sphere first touches one box, sphere or capsule. A sphere cast
 * becomes a ray cast by growing the target by the cast radius and then pulling the hit point back
 * along the normal. A box grown this way has rounded edges, so the cast first enters a square
 * grown box and, near an edge or corner, falls back on thin capsules laid along the box's edges.
 * The functions share no state and write the caller's hit only on success.
 */
#include "engine/physics/detail/shape_queries.h"

#include <cmath>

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

}  // namespace

bool RaySphere(const btVector3& origin, const btVector3& direction, float maxDistance,
               const btVector3& center, float radius, ShapeHit& hit) {
    const btVector3 m = origin - center;
    const float b = m.dot(direction);
    const float c = m.length2() - radius * radius;
    if (c < 0.0f)
        return false;  // starts inside
    if (b > 0.0f)
        return false;  // outside and heading away
    // A unit direction makes the quadratic's leading coefficient 1. From 5 m out towards a sphere
    // of radius 1, b = -5 and c = 24, so the discriminant is 1 and t = 5 - 1 = 4.
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return false;
    // With c >= 0 and b <= 0 the nearer root can drop below 0 only by rounding, which the clamp
    // removes.
    const float t = std::max(0.0f, -b - std::sqrt(discriminant));
    if (t > maxDistance)
        return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = SafeNormal(hit.point - center, -direction);
    return true;
}

bool RayCapsule(const btVector3& origin, const btVector3& direction, float maxDistance, const btVector3& a,
                const btVector3& b, float radius, ShapeHit& hit) {
    const btVector3 axis = b - a;
    const float axisLength2 = axis.length2();
    // Too short to have an axis: the code below divides by the squared length, so this case is a
    // plain sphere.
    if (axisLength2 < 1e-12f)
        return RaySphere(origin, direction, maxDistance, a, radius, hit);
    const btVector3 m = origin - a;
    const float md = m.dot(axis);
    // Starts inside: the origin is within `radius` of the segment.
    const float along = btClamped(md / axisLength2, 0.0f, 1.0f);
    if ((m - axis * along).length2() < radius * radius)
        return false;

    // The infinite cylinder first; the capsule lies inside it, so missing it misses everything.
    const float nd = direction.dot(axis);
    const float mn = m.dot(direction);
    // The quadratic is scaled by the squared axis length to avoid normalising the axis. For a =
    // (0, 0, 0), b = (0, 2, 0), radius 0.5 and a ray from (3, 1, 0) along -x: qa = 4, qb = -12, qc
    // = 35, the discriminant is 4 and t = (12 - 2) / 4 = 2.5.
    const float qa = axisLength2 - nd * nd;
    const float qc = axisLength2 * (m.length2() - radius * radius) - md * md;
    const float qb = axisLength2 * mn - nd * md;
    // Nearly parallel to the axis the division by qa is unusable, so the caps alone decide.
    if (qa > 1e-9f * axisLength2) {
        const float discriminant = qb * qb - qa * qc;
        if (discriminant < 0.0f)
            return false;
        const float t = (-qb - std::sqrt(discriminant)) / qa;
        // The hit's place along the axis, scaled so that 0 is at a and axisLength2 is at b.
        // Outside that range the cylinder was met beyond the segment, and a cap has to take the
        // hit.
        const float s = md + t * nd;
        if (t >= 0.0f && s >= 0.0f && s <= axisLength2) {
            if (t > maxDistance)
                return false;
            hit.distance = t;
            hit.point = origin + direction * t;
            const btVector3 onAxis = a + axis * (s / axisLength2);
            hit.normal = SafeNormal(hit.point - onAxis, -direction);
            return true;
        }
    }
    // Through one of the caps.
    ShapeHit capA;
    ShapeHit capB;
    const bool hitsA = RaySphere(origin, direction, maxDistance, a, radius, capA);
    const bool hitsB = RaySphere(origin, direction, maxDistance, b, radius, capB);
    if (!hitsA && !hitsB)
        return false;
    hit = (hitsA && (!hitsB || capA.distance <= capB.distance)) ? capA : capB;
    return true;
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

    // The box grown by the radius (its corners still square), entered no earlier than the start.
    const btVector3 grown = h + btVector3(castRadius, castRadius, castRadius);
    // Starting from 0 and maxDistance limits the overlap to the path travelled. A start inside the
    // grown box keeps enter = 0, so the region is then judged at the start point itself.
    float enter = 0.0f;
    float exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -grown[i] || o[i] > grown[i])
                return false;
            continue;
        }
        const float inverse = 1.0f / d[i];
        float t1 = (-grown[i] - o[i]) * inverse;
        float t2 = (grown[i] - o[i]) * inverse;
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit)
            return false;
    }
    // Where the centre enters the grown box says whether the sphere meets a face, an edge or a corner.
    const btVector3 p = o + d * enter;
    int outside[3];
    int count = 0;
    int faceAxis = 0;
    for (int i = 0; i < 3; ++i) {
        // For h = 1 and a cast radius of 0.5, p = (1.5, 0, 0) is outside on one axis, a face; p =
        // (1.5, 1.2, 0) on two, an edge.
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
            btVector3 from = corner;
            btVector3 to = corner;
            if (count == 2) {
                from[edgeAxis] = -h[edgeAxis];
                to[edgeAxis] = h[edgeAxis];
            } else {
                to[edgeAxis] = -corner[edgeAxis];
            }
            ShapeHit edge;
            // Radius 0 plus the cast radius makes the capsule the rounded edge itself. When no
            // candidate is hit, the centre crossed the square corner of the grown box without the
            // sphere touching the real one.
            if (SphereCastCapsule(o, castRadius, d, maxDistance, from, to, 0.0f, edge) &&
                (!found || edge.distance < local.distance)) {
                local = edge;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    hit.distance = local.distance;
    hit.point = box.getOrigin() + basis * local.point;
    hit.normal = basis * local.normal;
    return true;
}

}  // namespace engine::detail
