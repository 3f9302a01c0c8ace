#pragma once
// Bullet shapes shared by every collider of the same size: a level's racers all carry one capsule, its
// crates one box. Bullet shapes do not change once made and any number of objects may use one, so the step
// reads one shape where it would read a thousand copies. Internal to engine/physics.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/physics/collider.h"

namespace engine::detail {

class ShapeCache {
public:
    // The shape for `geometry` (its centre aside), made the first time it is asked for; it lives while
    // anything holds it.
    std::shared_ptr<btCollisionShape> Get(const ColliderGeometry& geometry);

private:
    // The geometry's bits: exact, and ordered even for values that do not compare (NaN).
    using Key = std::array<uint32_t, 7>;
    static Key KeyOf(const ColliderGeometry& geometry);
    void ForgetUnused();

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes;
    size_t forgetAt = 64;
};

}  // namespace engine::detail
