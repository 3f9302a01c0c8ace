#pragma once
// The following camera: after every frame's updates the rig glides to a point behind and above the
// player, and the camera under it aims at the watcher while the watcher is far enough away. Its lens then
// frames the player's whole figure above every place the joystick can be drawn, with the watcher still
// in view: the field of view widens and the picture shifts up, without turning the camera, so steering
// keeps its heading.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core_extensions/singleton/mono_singleton.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Camera;
class Joystick;
}  // namespace engine

namespace game {

class CameraManager : public CoreExtensions::MonoSingleton<CameraManager> {
    ENGINE_COMPONENT("CameraManager")
public:
    // The rig that is moved.
    engine::Handle<engine::Transform> cameraRigTransform;
    // The camera that is aimed; its forward sets the follow offset.
    engine::Handle<engine::Transform> cameraTransform;
    // Height of the rig target above the player (world units).
    float positionUpDistance = 7.0f;
    // Distance of the rig target behind the player along the camera's forward (world units).
    float positionForwardDistance = 13.0f;
    // Smooth time of the rig's follow (s).
    float positionSmoothTime = 0.4f;
    // Added to the watcher's position to get the aim point (world units).
    glm::vec3 lookPointOffset{0.0f, 1.0f, 0.0f};
    // The camera re-aims only while the watcher is farther than this (world units).
    float minDistanceToLook = 10.0f;
    // The rig's smoothing velocity, carried from frame to frame (world units/s).
    glm::vec3 currentVelocity{0.0f};
    // The joystick the player's figure is kept clear of; unset: the lens is left as the scene sets it.
    engine::Handle<engine::Joystick> framingJoystick;
    // The box kept in view around the player, from its feet up (world units): a racer with its arms
    // swinging and a crown.
    glm::vec3 figureSize{1.0f, 2.6f, 1.0f};
    // How far above its feet the watcher is kept in view: its head and the warning sign over it.
    float watcherTopHeight = 7.0f;
    // Room left below the figure, above the joystick's reach, and under the screen's top edge (shares of
    // the screen's height).
    float figureClearance = 0.02f;
    float topClearance = 0.03f;
    // The field of view the framing chooses stays within these (vertical, degrees).
    float minFieldOfView = 55.0f;
    float maxFieldOfView = 100.0f;
    // Once the race is decided (the Win and Lose panels) the lens eases back to the scene's own
    // view over about this long (s), so a panel's racer stands where the panel leaves room for it.
    float restLensSmoothTime = 0.25f;

    void Reflect(engine::FieldVisitor& visitor) override;
    // The follow, then the framing; skipped while the player, the current level's watcher or a transform
    // is missing.
    void OnLateFrame() override;

    // The main camera of the running scene, kept by the runtime while it lives (each runtime, on any
    // thread, has its own).
    static engine::Camera* GameCamera();
    // The camera's world rotation with its x component zeroed and renormalised: the heading used to turn
    // the joystick into a world direction. Identity without a camera transform.
    glm::quat GetCameraRotation() const;

private:
    // The lens as the scene set it, taken at the first framing.
    bool hasRestLens = false;
    float restFieldOfView = 60.0f;
    glm::vec2 restLensShift{0.0f};

    void EaseToRestLens(engine::Camera& camera);
    void FrameThePlayer(const glm::vec3& playerPosition, const glm::vec3& restRigPosition,
                        const engine::GameObject& watcher);
};

}  // namespace game
