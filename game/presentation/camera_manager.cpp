#include "game/presentation/camera_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_cache.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_event_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/detail/smooth_damp.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"

namespace game {

void CameraManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("cameraRigTransform", cameraRigTransform);
    visitor.Field("cameraTransform", cameraTransform);
    visitor.Field("positionUpDistance", positionUpDistance);
    visitor.Field("positionForwardDistance", positionForwardDistance);
    visitor.Field("positionSmoothTime", positionSmoothTime);
    visitor.Field("lookPointOffset", lookPointOffset);
    visitor.Field("minDistanceToLook", minDistanceToLook);
    visitor.Field("currentVelocity", currentVelocity);
    visitor.Field("framingJoystick", framingJoystick);
    visitor.Field("figureSize", figureSize);
    visitor.Field("watcherTopHeight", watcherTopHeight);
    visitor.Field("figureClearance", figureClearance);
    visitor.Field("topClearance", topClearance);
    visitor.Field("minFieldOfView", minFieldOfView);
    visitor.Field("maxFieldOfView", maxFieldOfView);
    visitor.Field("restLensSmoothTime", restLensSmoothTime);
}

engine::Camera* CameraManager::GameCamera() {
    using Kept = engine::RuntimeCache<engine::Camera, CameraManager>;
    if (Kept::Get() == nullptr)
        Kept::Set(engine::Camera::Main());
    return Kept::Get();
}

glm::quat CameraManager::GetCameraRotation() const {
    if (!cameraTransform)
        return glm::identity<glm::quat>();
    glm::quat rotation = cameraTransform->Rotation();
    rotation.x = 0.0f;
    const float length = glm::length(rotation);
    return length > 0.0f ? rotation / length : glm::identity<glm::quat>();
}

void CameraManager::OnLateFrame() {
    Player* player = GameManager::Instance()->player.Get();
    LevelObject* level = LevelManager::Instance()->currentLevel.Get();
    if (player == nullptr || level == nullptr || !level->looker || !cameraRigTransform || !cameraTransform)
        return;

    const glm::vec3 watcherPosition = level->looker->GetTransform().Position();
    if (glm::distance(cameraTransform->Position(), watcherPosition) > minDistanceToLook)
        cameraTransform->LookAt(watcherPosition + lookPointOffset, engine::kUp);

    const glm::vec3 playerPosition = player->GetTransform().Position();
    const glm::vec3 target = playerPosition - cameraTransform->Forward() * positionForwardDistance +
                             engine::kUp * positionUpDistance;
    cameraRigTransform->SetPosition(detail::SmoothDamp(cameraRigTransform->Position(), target,
                                                       currentVelocity, positionSmoothTime,
                                                       engine::Time::DeltaTime()));
    FrameThePlayer(playerPosition, target, level->looker->GetGameObject());
}

namespace {

// How high over the camera's axis a point is drawn, per unit of depth: the tangent the lens maps.
struct Sight {
    float up = 0.0f;
    float side = 0.0f;
    bool isAhead = false;
};

Sight SightOf(const glm::quat& toCamera, const glm::vec3& cameraPosition, const glm::vec3& point) {
    const glm::vec3 local = toCamera * (point - cameraPosition);
    if (!(local.z > 1e-3f))
        return {};
    return {local.y / local.z, local.x / local.z, true};
}

}  // namespace

void CameraManager::FrameThePlayer(const glm::vec3& playerPosition, const glm::vec3& restRigPosition,
                                   const engine::GameObject& watcher) {
    const engine::Joystick* joystick = framingJoystick.Get();
    engine::Camera* camera = cameraTransform->GetGameObject().GetComponent<engine::Camera>();
    const auto* ui = GetRuntime().GetSystem<engine::UiEventSystem>();
    if (joystick == nullptr || camera == nullptr || ui == nullptr || camera->screenHeight <= 0)
        return;
    const glm::vec2 screen = ui->ScreenSize();
    if (!(screen.y > 0.0f))
        return;
    if (!hasRestLens) {
        hasRestLens = true;
        restFieldOfView = camera->fieldOfView;
        restLensShift = camera->lensShift;
    }
    // Framed from the start panel through the race, stone included; once the race is decided the Win and
    // Lose panels stand in the upper half and leave the racer its usual place below them.
    if (GameManager::Instance()->IsRaceDecided()) {
        EaseToRestLens(*camera);
        return;
    }

    // The figure is framed from where the rig is and from where it settles, so neither a run that
    // leaves the rig behind nor a stop that brings it home takes the figure down to the joystick.
    const glm::quat toCamera = glm::inverse(cameraTransform->Rotation());
    const glm::vec3 cameraOnRig = cameraTransform->Position() - cameraRigTransform->Position();
    const std::array<glm::vec3, 2> viewpoints = {cameraTransform->Position(), restRigPosition + cameraOnRig};
    float lowest = 0.0f;
    float highest = 0.0f;
    float widest = 0.0f;
    bool isFirst = true;
    const glm::vec3 half{figureSize.x * 0.5f, 0.0f, figureSize.z * 0.5f};
    for (const glm::vec3& from : viewpoints) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 point = playerPosition + glm::vec3((corner & 1) ? half.x : -half.x,
                                                               (corner & 2) ? figureSize.y : 0.0f,
                                                               (corner & 4) ? half.z : -half.z);
            const Sight sight = SightOf(toCamera, from, point);
            if (!sight.isAhead)
                return;
            lowest = isFirst ? sight.up : std::min(lowest, sight.up);
            highest = isFirst ? sight.up : std::max(highest, sight.up);
            widest = std::max(widest, std::abs(sight.side));
            isFirst = false;
        }
    }
    const Sight watcherTop = SightOf(toCamera, cameraTransform->Position(),
                                     watcher.GetTransform().Position() + engine::kUp * watcherTopHeight);
    if (watcherTop.isAhead)
        highest = std::max(highest, watcherTop.up);

    // Viewport heights (0 at the bottom) between which the framed span must lie.
    const float floor = joystick->ReachScreenRect().max.y / screen.y + figureClearance;
    const float ceiling = 1.0f - topClearance;
    const float room = std::max(ceiling - floor, 0.05f);
    // A point at tangent s is drawn at 0.5 + 0.5 s / t + shift, with t the tangent of half the field of
    // view: the span fits when t is half the tangents' spread over the room, and no narrower than the
    // figure's width needs.
    const float aspect = camera->Aspect();
    const float least = std::tan(glm::radians(minFieldOfView) * 0.5f);
    const float most = std::tan(glm::radians(maxFieldOfView) * 0.5f);
    float tangent = 0.5f * (highest - lowest) / room;
    if (aspect > 0.0f)
        tangent = std::max(tangent, widest / (aspect * (1.0f - 2.0f * topClearance)));
    tangent = std::clamp(tangent, least, most);
    camera->fieldOfView = glm::degrees(2.0f * std::atan(tangent));
    // The figure's feet sit on the floor; past the widest view the watcher's top gives way, not them.
    camera->lensShift = {0.0f, floor - 0.5f - 0.5f * lowest / tangent};
}

void CameraManager::EaseToRestLens(engine::Camera& camera) {
    const float step = engine::Time::DeltaTime();
    const float share = restLensSmoothTime > 0.0f ? 1.0f - std::exp(-step / restLensSmoothTime) : 1.0f;
    camera.fieldOfView += (restFieldOfView - camera.fieldOfView) * share;
    camera.lensShift += (restLensShift - camera.lensShift) * share;
}

}  // namespace game
