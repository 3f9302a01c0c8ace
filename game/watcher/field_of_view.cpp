#include "game/watcher/field_of_view.h"

#include <algorithm>

#include "core_extensions/annotations/custom_header_attribute.h"
#include "core_extensions/annotations/read_only_attribute.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_system.h"
#include "game/watcher/detail/ray_fan.h"

namespace game {
namespace {

// Big enough that no camera of a level ever culls the cone, whatever its rays reach.
constexpr float kNeverCulledSize = 1000.0f;
// The widest fan a watcher turns: half-angles up to all the way round.
constexpr int32_t kWidestHalfAngle = 180;
// How far above and below a point the ground is looked for.
constexpr float kGroundProbeReach = 3.0f;
// Halvings of a ray that runs past the ground's end: a 110-unit ray ends within a unit of the edge.
constexpr int32_t kGroundEdgeSteps = 7;

}  // namespace

void FieldOfView::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("rayMask", rayMask, CoreExtensions::CustomHeaderAttribute("FOV Visualization", true));
    visitor.Field("rayPoint", rayPoint);
    visitor.Field("fovConePositionOffset", fovConePositionOffset);
    visitor.Field("heightAboveGround", heightAboveGround);
    visitor.Field("rayCountMultiplier", rayCountMultiplier);
    visitor.Field("rayAngle", rayAngle);
    visitor.Field("maxRayDistance", maxRayDistance);
    visitor.Field("rayCount", rayCount, CoreExtensions::ReadOnlyAttribute());
}

void FieldOfView::SetData(float sourceRayAngle, float sourceMaxRayDistance) {
    rayAngle = sourceRayAngle;
    maxRayDistance = sourceMaxRayDistance;
    rayCount = static_cast<int32_t>(static_cast<float>(rayCountMultiplier) * sourceRayAngle);
}

void FieldOfView::FadeTo(float target, float seconds) {
    engine::KillTweensOf(*this);
    const float clamped = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0.0f) {
        visibility = clamped;
        ApplyVisibility();
        return;
    }
    engine::TweenFloat(*this, visibility, clamped, seconds, [this](float value) {
        visibility = value;
        ApplyVisibility();
    });
}

void FieldOfView::ApplyVisibility() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
        return;
    std::shared_ptr<engine::Material> material = renderer->GetMaterial();
    if (!material)
        return;
    glm::vec4 color = material->GetColor("_Color");
    if (shownAlpha < 0.0f)
        shownAlpha = color.w;
    color.w = shownAlpha * visibility;
    material->SetColor("_Color", color);
}

bool FieldOfView::HasGroundUnder(const glm::vec3& point) const {
    engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    if (world == nullptr || groundMask.IsEmpty())
        return true;
    engine::RaycastHit hit;
    return world->Raycast(point + glm::vec3(0.0f, kGroundProbeReach, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                          2.0f * kGroundProbeReach, groundMask, hit);
}

glm::vec3 FieldOfView::KeepOverGround(const glm::vec3& origin, const glm::vec3& end) const {
    // A cone with no ground under the eyes is not lying on any: its rays stay whole.
    if (HasGroundUnder(end) || !HasGroundUnder(origin))
        return end;
    // The edge lies between the eyes and the end.
    float over = 0.0f;
    float past = 1.0f;
    for (int32_t step = 0; step < kGroundEdgeSteps; ++step) {
        const float middle = 0.5f * (over + past);
        if (HasGroundUnder(origin + (end - origin) * middle))
            over = middle;
        else
            past = middle;
    }
    return origin + (end - origin) * over;
}

void FieldOfView::OnCreate() {
    // Out from under the watcher, which turns, yet still inside the level, which owns it.
    engine::Transform& transform = GetTransform();
    if (engine::Transform* parent = transform.Parent())
        transform.SetParent(parent->Parent(), true);
    transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    groundMask = engine::LayerMask::FromNames({"Ground"});
    // Hidden until the watcher looks.
    ApplyVisibility();
}

bool FieldOfView::IsRead() const {
    return isBuiltUnseen || GetRuntime().Options().isWindowed;
}

void FieldOfView::OnPhysicsStep() {
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>("VisionCone");
        // Room for the widest fan, made once: looks widen the cone ray by ray, and the buffers would
        // otherwise grow in the middle of the race. The fan is rebuilt just below.
        rim.assign(static_cast<size_t>(std::max(rayCount, rayCountMultiplier * kWidestHalfAngle)) + 1,
                   glm::vec3(0.0f));
        engine::MeshBuilder::Fan(*mesh, glm::vec3(0.0f), rim);
        rim.clear();
    }
    if (auto* filter = GetGameObject().GetComponent<engine::MeshFilter>(); filter != nullptr) {
        if (filter->SharedMesh() != mesh)
            filter->SetSharedMesh(mesh);
    }
    if (!IsRead())
        return;
    if (!rayPoint || visibility <= 0.0f) {
        mesh->Clear();
        return;
    }
    const glm::vec3 origin = rayPoint->Position();
    const float yaw = rayPoint->EulerAngles().y;
    const glm::vec3 up = GetTransform().Up();
    engine::PhysicsWorld* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    const glm::vec3 lift = fovConePositionOffset + glm::vec3(0.0f, heightAboveGround, 0.0f);
    rim.clear();
    for (int32_t i = 0; i < rayCount; ++i) {
        const glm::vec3 direction = detail::FanDirection(yaw, up, detail::FanAngle(i, rayCount, rayAngle));
        glm::vec3 end = origin + direction * maxRayDistance;
        engine::RaycastHit hit;
        if (world != nullptr && world->Raycast(origin, direction, maxRayDistance, rayMask, hit))
            end = hit.point;
        rim.push_back(KeepOverGround(origin, end) + lift);
    }
    // The apex first, then ray k at index k + 1, triangles (0, k, k + 1) in ray order.
    engine::MeshBuilder::Fan(*mesh, origin + lift, rim);
    mesh->SetBounds({origin, glm::vec3(kNeverCulledSize)});
}

}  // namespace game
