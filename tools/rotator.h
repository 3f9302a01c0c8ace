#pragma once
// A level-building aid run from the editor: Generate clears the placed pieces and probes a staggered grid
// over the level for "Generator" ground with a "Platform" surface beneath; RandomizeRotation turns every
// listed piece to a yaw of -60, 0 or 60 degrees; ChildCount logs how many children the object has.
//
// The probes place nothing: what they found is kept in ProbedPoints for a placing step to use.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core_extensions/ranges/float_range.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/template_ref.h"
#include "engine/core/transform.h"

namespace tools {

class Rotator : public engine::Component {
    ENGINE_COMPONENT("Rotator")
public:
    // Height the probes start from, how far down they reach, and the yaw step of RandomizeRotation.
    static constexpr float kProbeHeight = 10.0f;
    static constexpr float kProbeLength = 100.0f;
    static constexpr float kYawStep = 60.0f;

    // Settings of a placing step; nothing reads them yet.
    CoreExtensions::FloatRange angles{-180.0f, 180.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    // The placed pieces: Generate removes them, RandomizeRotation turns them.
    std::vector<engine::Handle<engine::Transform>> objectsToRotate;
    // Settings of a placing step; nothing reads them yet.
    engine::TemplateRef pieceTemplate;
    int32_t depth = 15;
    // Distance between grid columns along x, and between rows along z (world units).
    float xStep = 6.0f;
    float zStep = 3.5f;
    // The grid starts at x = -xLimit and z = -zLimit and spans twice each (world units).
    float xLimit = 4.85f;
    float zLimit = 5.0f;
    // Settings of a placing step; nothing reads them yet.
    float xRandomizer = -0.1f;
    float zRandomizer = 0.1f;

    Rotator();

    void Reflect(engine::FieldVisitor& visitor) override;

    // Destroys every listed piece at once and empties the list, probes the grid, then RandomizeRotation.
    void Generate();
    // Each listed piece, in order, to world Euler angles (0, 60 k, 0) with k drawn from {-1, 0, 1}.
    void RandomizeRotation();
    // Logs the number of direct children of this object, as a bare integer.
    void ChildCount();

    // Where the last Generate found a "Platform" surface under "Generator" ground (world), in probe order.
    const std::vector<glm::vec3>& ProbedPoints() const { return probedPoints; }

private:
    void Probe(const glm::vec3& origin);
    // Whole grid steps in `span` (truncated); 0, with an error line, when the step leaves no sane count.
    int32_t StepCount(float span, float step, const char* stepName) const;

    std::vector<glm::vec3> probedPoints;
};

}  // namespace tools
