#include "engine/physics/detail/capsule_box_contact.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {
namespace {

// Inner shapes nearer than this (m) count as overlapping: the direction between them means nothing.
constexpr float kTouchingCores = 1e-5f;

// Squared distance from the inner box to the segment's point at t.
float DistanceSquared(const btVector3& start, const btVector3& along, const btVector3& core, float t) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = start[i] + t * along[i];
        const float outside = std::max(std::abs(x) - core[i], 0.0f);
        sum += outside * outside;
    }
    return sum;
}

// The segment's parameter nearest the inner box. The squared distance is a convex quadratic between the
// parameters where the segment crosses a face's plane; each piece's own minimum, kept inside the piece,
// and the least of those is the answer.
float NearestParameter(const btVector3& start, const btVector3& along, const btVector3& core) {
    std::array<float, 8> breaks{};
    int count = 0;
    breaks[static_cast<size_t>(count++)] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (along[i] == 0.0f)
            continue;
        for (const float side : {-core[i], core[i]}) {
            const float t = (side - start[i]) / along[i];
            if (t > 0.0f && t < 1.0f)
                breaks[static_cast<size_t>(count++)] = t;
        }
    }
    breaks[static_cast<size_t>(count++)] = 1.0f;
    std::sort(breaks.begin(), breaks.begin() + count);
    float best = 0.0f;
    float bestDistance = DistanceSquared(start, along, core, 0.0f);
    for (int k = 0; k + 1 < count; ++k) {
        const float low = breaks[static_cast<size_t>(k)];
        const float high = breaks[static_cast<size_t>(k + 1)];
        const float middle = 0.5f * (low + high);
        // On this piece each axis is inside, above or below: sum the active squares' coefficients.
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = start[i] + middle * along[i];
            if (std::abs(x) <= core[i])
                continue;
            const float offset = start[i] - std::copysign(core[i], x);
            quadratic += along[i] * along[i];
            linear += 2.0f * along[i] * offset;
        }
        const float t = quadratic > 0.0f ? std::clamp(-linear / (2.0f * quadratic), low, high) : low;
        const float distance = DistanceSquared(start, along, core, t);
        if (distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

CapsuleBox NearestCapsuleBox(const btTransform& capsule, int axis, float halfHeight, float radius,
                             const btTransform& box, const btVector3& boxCore, float margin) {
    // Bullet keeps a box's margin under its half extents; a degenerate one is taken as flat, never inside out.
    btVector3 core = boxCore;
    core.setMax(btVector3(0, 0, 0));
    // Everything in the box's frame.
    const btMatrix3x3 toBox = box.getBasis().transpose();
    const btVector3 center = toBox * (capsule.getOrigin() - box.getOrigin());
    const btVector3 half = toBox * (capsule.getBasis().getColumn(axis) * halfHeight);
    const btVector3 start = center - half;
    const btVector3 along = 2.0f * half;
    const btVector3 nearest = start + along * NearestParameter(start, along, core);
    btVector3 inBox = nearest;
    for (int i = 0; i < 3; ++i)
        inBox[i] = std::clamp(inBox[i], -core[i], core[i]);

    btVector3 normal;
    btVector3 onBox;
    btVector3 onCapsule;
    float distance = 0.0f;
    const float coreDistance = (nearest - inBox).length();
    if (coreDistance > kTouchingCores) {
        normal = (nearest - inBox) / coreDistance;
        onBox = inBox + normal * margin;
        onCapsule = nearest - normal * radius;
        distance = coreDistance - radius - margin;
    } else {
        // The segment reaches into the inner box: out through the face that frees it soonest.
        const btVector3 end = start + along;
        float depth = 0.0f;
        int bestAxis = -1;
        float bestSide = 1.0f;
        for (int i = 0; i < 3; ++i) {
            for (const float side : {1.0f, -1.0f}) {
                const float lowest = std::min(side * start[i], side * end[i]);
                const float needed = core[i] + margin + radius - lowest;
                if (bestAxis < 0 || needed < depth) {
                    depth = needed;
                    bestAxis = i;
                    bestSide = side;
                }
            }
        }
        normal.setZero();
        normal[bestAxis] = bestSide;
        // The deepest end; along a segment level with the face, the point found inside the box.
        const float startHeight = bestSide * start[bestAxis];
        const float endHeight = bestSide * end[bestAxis];
        const btVector3 deepest = std::abs(startHeight - endHeight) < kTouchingCores ? nearest
                                  : startHeight < endHeight                          ? start
                                                                                     : end;
        onCapsule = deepest - normal * radius;
        onBox = onCapsule + normal * depth;
        distance = -depth;
    }
    return {box.getBasis() * normal, box * onBox, box * onCapsule, distance};
}

}  // namespace engine::detail
