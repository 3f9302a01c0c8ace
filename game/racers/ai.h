#pragma once
// A computer-driven racer: it heads for the finish with a random offset, re-decides its heading at most
// every directionCheckFrequency seconds, probes the way ahead with short sphere casts and turns along an
// obstacle that blocks it. Caught moving by the watcher it may stop in time; turned to stone it stays
// stone for a random time and then runs on by itself. Computer racers belong to the level templates.

#include <cstdint>

#include <glm/glm.hpp>

#include "core_extensions/people/gender.h"
#include "core_extensions/ranges/float_range.h"
#include "core_extensions/ranges/vector3_range.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "game/racers/base_character.h"

namespace game {

class AI : public BaseCharacter {
    ENGINE_COMPONENT("AI")
public:
    static constexpr std::string_view kStonePoseRecoverRoutine = "StonePoseRecoverRoutine";

private:
    // Least time between two heading decisions (s of game time).
    float directionCheckFrequency = 0.1f;
    // Random offset added to the way to the finish (world units); only x and z are used.
    CoreExtensions::Vector3Range directionRandomizer;
    // Range of the stop decision's draw, and the threshold it must exceed for the racer to stop.
    CoreExtensions::FloatRange freezeAvoidanceRange;
    float freezeAvoidanceResult = 0.5f;
    // How long a racer that stopped in time stands before it runs again (s).
    float freezeAvoidanceMoveRestartDelay = 0.1f;
    // Picks the name pool.
    CoreExtensions::Gender gender = CoreExtensions::Gender::Female;
    // Time spent in stone (s), drawn anew each time.
    CoreExtensions::FloatRange stonePoseStayInterval;
    // Played when the racer leaves the stone pose.
    engine::Handle<engine::ParticleSystem> stoneBreakParticle;
    // Reach and radius of the obstacle probes (world units), and the layers they test.
    float maxRayDistance = 1.0f;
    engine::LayerMask rayMask;
    float castSphereRadius = 0.1f;
    // The current heading, kept between decisions.
    glm::vec3 lastDirection{0.0f, 0.0f, 1.0f};
    // Stopped in time, waiting to run again.
    bool isRecovering = false;

public:
    AI();
    ~AI() override = default;

    void Reflect(engine::FieldVisitor& visitor) override;

    const glm::vec3& LastDirection() const { return lastDirection; }
    bool IsRecovering() const { return isRecovering; }
    CoreExtensions::Gender GetGender() const { return gender; }

    // Draws the racer's name by gender from the names the layers above give (the name manager).
    void SetName() override;
    // Takes the racer's facing as its heading, then the racer's start-up.
    void Initialize() override;

protected:
    // The racer's Move, with the run cross-fade also waiting for the recovery to end.
    void Move(const glm::vec3& direction) override;
    // The stop decision.
    void OnDetectedByLooker() override;
    engine::Routine StonePoseRoutine() override;
    engine::Routine MovementRoutine() override;

private:
    engine::Routine StonePoseRecoverRoutine();
    glm::vec3 GetDirection();
    // Draws one obstacle probe as a developer line, while gizmos are on.
    void DrawProbe(const glm::vec3& origin, const glm::vec3& direction) const;
};

}  // namespace game
