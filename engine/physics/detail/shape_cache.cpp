/*
 * Hands out one Bullet shape per distinct size. Get looks the geometry up by its bits and builds a
 * shape only when no living one is found; the map holds weak pointers, so the callers' shared
 * pointers alone keep a shape alive.
 */
#include "engine/physics/detail/shape_cache.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "engine/physics/detail/bullet_glm.h"

namespace engine::detail {
namespace {

std::shared_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry) {
    switch (geometry.shape) {
        case ColliderShape::Box:
            return std::make_shared<btBoxShape>(ToBullet(geometry.halfExtents));
        case ColliderShape::Sphere:
            return std::make_shared<btSphereShape>(geometry.radius);
        case ColliderShape::Capsule:
            // Bullet takes the full distance between the cap centres, so a halfHeight of 0.5 is
            // passed as 1.0. An axis other than 0 or 2 gives a capsule along y.
            if (geometry.axis == 0)
                return std::make_shared<btCapsuleShapeX>(geometry.radius, 2.0f * geometry.halfHeight);
            if (geometry.axis == 2)
                return std::make_shared<btCapsuleShapeZ>(geometry.radius, 2.0f * geometry.halfHeight);
            return std::make_shared<btCapsuleShape>(geometry.radius, 2.0f * geometry.halfHeight);
    }
    return std::make_shared<btSphereShape>(geometry.radius);
}

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

}  // namespace

// The centre is left out, so colliders that differ only in their offset share a shape.
ShapeCache::Key ShapeCache::KeyOf(const ColliderGeometry& geometry) {
    return {static_cast<uint32_t>(geometry.shape), Bits(geometry.halfExtents.x), Bits(geometry.halfExtents.y),
            Bits(geometry.halfExtents.z),          Bits(geometry.radius),        Bits(geometry.halfHeight),
            static_cast<uint32_t>(geometry.axis)};
}

std::shared_ptr<btCollisionShape> ShapeCache::Get(const ColliderGeometry& geometry) {
    const Key key = KeyOf(geometry);
    auto found = shapes.find(key);
    if (found != shapes.end()) {
        // The entry may outlive its shape; a failed lock falls through to build a new one, which
        // overwrites the expired entry.
        if (std::shared_ptr<btCollisionShape> shape = found->second.lock())
            return shape;
    }
    std::shared_ptr<btCollisionShape> shape = MakeShape(geometry);
    shapes[key] = shape;
    if (shapes.size() >= forgetAt)
        ForgetUnused();
    return shape;
}

// Sizes come and go (a collider resized at run time); the list keeps only those in use, checked each time
// it has doubled since.
void ShapeCache::ForgetUnused() {
    std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
    // With 50 left in use the next sweep waits for 100 entries; with 10 left it waits for 64.
    forgetAt = std::max<size_t>(64, 2 * shapes.size());
}

}  // namespace engine::detail
