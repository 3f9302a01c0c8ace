#pragma once
// Lines, rays and wire spheres that developer aids draw for one frame (the watcher's rays, the computer
// racers' probes). A windowed build draws them over the scene in its draw pass; headless runs count them.
// Each runtime has its own, installed while the runtime is set up:
//
//   DebugDraw::Install(runtime);
//   DebugDraw::Ray(origin, direction * length, kDebugYellow);   // anywhere in the frame
//
// The static calls reach the current runtime's and do nothing when it has none. What a frame drew is
// cleared at the end of that frame (after drawing), so a shape drawn every step lasts one frame.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"

namespace engine {

class Runtime;

inline constexpr glm::vec4 kDebugWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDebugYellow{1.0f, 0.92f, 0.016f, 1.0f};

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color = kDebugWhite;
};

struct DebugSphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;  // world units
    glm::vec4 color = kDebugWhite;
};

struct DebugShapes {
    // Rays are lines from their origin to the origin plus their direction.
    std::vector<DebugLine> lines;
    std::vector<DebugSphere> spheres;
};

class DebugDraw final : public System {
public:
    // The runtime's DebugDraw, added if it has none. Call it while setting the runtime up: systems must
    // not be added inside a frame.
    static DebugDraw& Install(Runtime& runtime);
    // The current runtime's, or null.
    static DebugDraw* Current();

    static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color = kDebugWhite);
    // From `origin` to `origin + direction`: the direction's length is the ray's.
    static void Ray(const glm::vec3& origin, const glm::vec3& direction,
                    const glm::vec4& color = kDebugWhite);
    static void Sphere(const glm::vec3& center, float radius, const glm::vec4& color = kDebugWhite);

    // The gizmos switch, on by default. Off, nothing is collected, and what this frame had is dropped.
    void SetGizmosEnabled(bool enabled);
    bool GizmosEnabled() const { return isGizmosEnabled; }

    void AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color = kDebugWhite);
    void AddSphere(const glm::vec3& center, float radius, const glm::vec4& color = kDebugWhite);

    // This frame's shapes so far: what the draw pass draws.
    const DebugShapes& Shapes() const { return current; }
    // What the last finished frame drew.
    const DebugShapes& LastFrame() const { return finished; }

    void OnFrameEnd() override;

private:
    DebugShapes current;
    DebugShapes finished;
    bool isGizmosEnabled = true;
};

}  // namespace engine
