/*
 * Clears the placed pieces and casts rays down over a grid, keeping the platform points it hits;
 * it can also turn pieces and log a child count. The constructor offers these actions as named
 * operations. Generate has StepCount bound the grid before Probe runs for each point, and drops
 * earlier points first, so the stored list describes one run only.
 */
#include "tools/rotator.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace tools {

Rotator::Rotator() {
    // The lambdas capture `this`, so the operations are valid only while this object stays alive
    // at the same address.
    RegisterOperation("Generate", [this] { Generate(); });
    RegisterOperation("RandomizeRotation", [this] { RandomizeRotation(); });
    RegisterOperation("ChildCount", [this] { ChildCount(); });
}

void Rotator::Reflect(engine::FieldVisitor& visitor) {
    // The visitor knows fields by these strings, not by the member names, so data stored under one
    // is lost to the field if the string changes.
    visitor.Field("angles", angles);
    visitor.Field("axis", axis);
    visitor.Field("objectsToRotate", objectsToRotate);
    visitor.Field("pieceTemplate", pieceTemplate);
    visitor.Field("depth", depth);
    visitor.Field("xStep", xStep);
    visitor.Field("zStep", zStep);
    visitor.Field("xLimit", xLimit);
    visitor.Field("zLimit", zLimit);
    visitor.Field("xRandomizer", xRandomizer);
    visitor.Field("zRandomizer", zRandomizer);
}

void Rotator::RandomizeRotation() {
    for (const engine::Handle<engine::Transform>& piece : objectsToRotate) {
        engine::Transform* transform = piece.Get();
        if (transform == nullptr)
            continue;
        // The upper bound is exclusive, so k is -1, 0 or 1 and the yaw -60, 0 or 60.
        const int32_t k = engine::Random::Range(-1, 2);
        transform->SetEulerAngles({0.0f, kYawStep * static_cast<float>(k), 0.0f});
    }
}

void Rotator::ChildCount() {
    engine::Log::Info(std::to_string(GetTransform().ChildCount()));
}

int32_t Rotator::StepCount(float span, float step, const char* stepName) const {
    // A step of 0 gives infinity, or NaN when the span is 0 too; the finite test below refuses
    // both.
    const double count = static_cast<double>(span) / static_cast<double>(step);
    // A zero step would probe without end, and an integer cannot hold what it gives.
    if (!std::isfinite(count) || count > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        engine::Log::Error("Rotator on '" + GetGameObject().Path() + "': " + stepName + " " +
                           std::to_string(step) + " gives no grid, nothing was probed");
        return 0;
    }
    return static_cast<int32_t>(count);  // truncates toward zero; a negative count probes nothing
}

void Rotator::Generate() {
    engine::Scene& scene = GetScene();
    for (const engine::Handle<engine::Transform>& piece : objectsToRotate) {
        if (engine::Transform* transform = piece.Get())
            scene.DestroyImmediate(&transform->GetGameObject());
    }
    objectsToRotate.clear();
    probedPoints.clear();

    // With the default settings 9.7 / 6 truncates to 1 column and 10 / 3.5 to 2 rows, so two
    // points are probed, at z = -5 and z = -1.5.
    const int32_t columns = StepCount(xLimit + xLimit, xStep, "xStep");
    // Skipped when there are no columns, so a bad xStep is not followed by a second error about
    // zStep.
    const int32_t rows = columns > 0 ? StepCount(zLimit + zLimit, zStep, "zStep") : 0;
    float x = -xLimit;
    float z = -zLimit;
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            Probe({x, kProbeHeight, z});
            z += zStep;
        }
        // With the default zStep and zLimit, columns 0 and 1 start at z = -5, column 2 at -3.25
        // and column 3 at -5 again.
        x += xStep;
        // Odd columns just finished start the next one half a row further on.
        z = zStep * 0.5f * static_cast<float>(column % 2) - zLimit;
    }
    RandomizeRotation();
}

void Rotator::Probe(const glm::vec3& origin) {
    auto* world = GetRuntime().GetSystem<engine::PhysicsWorld>();
    if (world == nullptr)
        return;
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    engine::RaycastHit ground;
    if (!world->Raycast(origin, down, kProbeLength,
                        engine::LayerMask::FromNames(GetRuntime().Project(), {"Generator"}), ground))
        return;
    // Same origin and length as the first ray, so both surfaces must lie on one vertical line;
    // their heights are not compared.
    engine::RaycastHit platform;
    if (world->Raycast(origin, down, kProbeLength,
                       engine::LayerMask::FromNames(GetRuntime().Project(), {"Platform"}), platform))
        probedPoints.push_back(platform.point);
}

}  // namespace tools
