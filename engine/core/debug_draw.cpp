/*
 * Gathers the debug shapes of one frame and hands them over when it ends. The static calls look up
 * the current runtime's instance each time and forward to AddLine and AddSphere, which test the
 * gizmos switch. Shapes pile up in current until OnFrameEnd moves them to finished.
 */
#include "engine/core/debug_draw.h"

#include <utility>

#include "engine/core/runtime.h"

namespace engine {

// Calling it again for the same runtime returns the existing instance, so several callers may
// install it.
DebugDraw& DebugDraw::Install(Runtime& runtime) {
    if (DebugDraw* installed = runtime.GetSystem<DebugDraw>())
        return *installed;
    return runtime.AddSystem<DebugDraw>();
}

DebugDraw* DebugDraw::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<DebugDraw>() : nullptr;
}

void DebugDraw::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    if (DebugDraw* draw = Current())
        draw->AddLine(from, to, color);
}

void DebugDraw::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color) {
    if (DebugDraw* draw = Current())
        draw->AddLine(origin, origin + direction, color);
}

void DebugDraw::Sphere(const glm::vec3& center, float radius, const glm::vec4& color) {
    if (DebugDraw* draw = Current())
        draw->AddSphere(center, radius, color);
}

// Only the running frame is dropped; finished keeps the last frame's shapes until the next
// OnFrameEnd.
void DebugDraw::SetGizmosEnabled(bool enabled) {
    isGizmosEnabled = enabled;
    if (!enabled) {
        current.lines.clear();
        current.spheres.clear();
    }
}

void DebugDraw::AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    if (isGizmosEnabled)
        current.lines.push_back({from, to, color});
}

void DebugDraw::AddSphere(const glm::vec3& center, float radius, const glm::vec4& color) {
    if (isGizmosEnabled)
        current.spheres.push_back({center, radius, color});
}

void DebugDraw::OnFrameEnd() {
    // Swapping keeps both buffers' capacity: a steady stream of shapes allocates nothing per frame.
    std::swap(current, finished);
    // After the swap, current holds the shapes of the frame before, which would otherwise be drawn
    // again.
    current.lines.clear();
    current.spheres.clear();
}

}  // namespace engine
