#pragma once
// The watcher's vision cone: a flat fan on the ground that shows where the watcher is looking. Every
// physics step it casts its own fan of rays from the eyes, stops each at the first obstacle on its mask,
// and refills one mesh with the end points, so the drawn cone is cut short by walls and follows the gaze.
// It only draws; detection is the watcher's own fan. The watcher shapes it through SetData.
//
// Call-order rules: on creation the cone leaves its parent for its grandparent and settles at the world
// origin with no rotation, so the mesh's local coordinates are world coordinates. SetData takes effect at
// the next physics step. While its object is inactive the cone does no work.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh.h"

namespace game {

class FieldOfView : public engine::Component {
    ENGINE_COMPONENT("FieldOfView")
public:
    // The cone of the latest physics step. Made on the first step and refilled in place from then on, so
    // a race does not allocate per step; the mesh's version tells the drawer when to upload it again. Not
    // authored: a copy of a level must build a cone of its own, not share this one.
    std::shared_ptr<engine::Mesh> mesh;
    // Layers that cut the cone's rays short.
    engine::LayerMask rayMask;
    // Origin and heading of the cone (the watcher's eyes).
    engine::Handle<engine::Transform> rayPoint;
    // Added to every vertex (world units): by default the cone lies one unit below the eyes.
    glm::vec3 fovConePositionOffset{0.0f, -1.0f, 0.0f};
    // Rays per degree of half-angle.
    int32_t rayCountMultiplier = 2;
    // Half-angle of the cone (degrees).
    float rayAngle = 90.0f;
    // Length of a ray that hits nothing (world units).
    float maxRayDistance = 50.0f;
    // Rays per step; SetData recomputes it from the half-angle.
    int32_t rayCount = 100;

    void Reflect(engine::FieldVisitor& visitor) override;

    // New half-angle (degrees) and ray length (world units); the ray count follows the half-angle,
    // truncated toward zero.
    void SetData(float sourceRayAngle = 90.0f, float sourceMaxRayDistance = 50.0f);

    void OnCreate() override;
    // Rebuilds the cone.
    void OnPhysicsStep() override;

private:
    // The rays' end points of this step; kept between steps for its capacity.
    std::vector<glm::vec3> rim;
};

}  // namespace game
