#pragma once
// The watcher's vision cone: a flat fan on the ground that shows where the watcher is looking. Every
// physics step it casts its own fan of rays from the eyes, stops each at the first obstacle on its mask,
// and refills one mesh with the end points, so the drawn cone is cut short by walls and follows the gaze.
// It only draws; detection is the watcher's own fan. The watcher shapes it through SetData.
//
// It lies a little above the road, so the road never hides it, and its rays stop where the ground ends,
// so it never hangs in the sky. It is seen only while the watcher looks: FadeTo brings it in with the
// turn and out with the turn back, scaling its material's alpha; fully faded out it casts no rays.
//
// The cone is cast and rebuilt only where something reads it: in a window, which draws it, or where a
// caller asks for it with isBuiltUnseen. A headless race draws nothing, so its cone casts no rays.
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
    // Lifts the cone off the ground it lies on (world units): the road's top is a centimetre up.
    float heightAboveGround = 0.05f;
    // Rays per degree of half-angle.
    int32_t rayCountMultiplier = 2;
    // Half-angle of the cone (degrees).
    float rayAngle = 90.0f;
    // Length of a ray that hits nothing (world units).
    float maxRayDistance = 50.0f;
    // Rays per step; SetData recomputes it from the half-angle.
    int32_t rayCount = 100;
    // Builds the cone every step even in a runtime without a window, for a caller that reads the mesh
    // (a test, a picture of the level). Not authored.
    bool isBuiltUnseen = false;

    void Reflect(engine::FieldVisitor& visitor) override;

    // New half-angle (degrees) and ray length (world units); the ray count follows the half-angle,
    // truncated toward zero.
    void SetData(float sourceRayAngle = 90.0f, float sourceMaxRayDistance = 50.0f);

    // Fades the cone toward `target` (0 hidden, 1 fully seen) over `seconds`, from where it is now.
    void FadeTo(float target, float seconds);
    // How much of the cone shows: 0 before the first look and after each turn back.
    float Visibility() const { return visibility; }

    void OnCreate() override;
    // Whether this step's cone has a reader: a window draws it, or a caller asked for it.
    bool IsRead() const;
    // Rebuilds the cone where it is read.
    void OnPhysicsStep() override;

private:
    // The rays' end points of this step; kept between steps for its capacity.
    std::vector<glm::vec3> rim;
    float visibility = 0.0f;
    // The alpha its material is drawn with when fully seen, read once from the material.
    float shownAlpha = -1.0f;
    engine::LayerMask groundMask;

    // The end of a ray pulled back to the last point that still has ground under it.
    glm::vec3 KeepOverGround(const glm::vec3& origin, const glm::vec3& end) const;
    bool HasGroundUnder(const glm::vec3& point) const;
    void ApplyVisibility();
};

}  // namespace game
