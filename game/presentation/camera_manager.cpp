#include "game/presentation/camera_manager.h"

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime_cache.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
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

    const glm::vec3 target = player->GetTransform().Position() -
                             cameraTransform->Forward() * positionForwardDistance +
                             engine::kUp * positionUpDistance;
    cameraRigTransform->SetPosition(detail::SmoothDamp(cameraRigTransform->Position(), target,
                                                       currentVelocity, positionSmoothTime,
                                                       engine::Time::DeltaTime()));
}

}  // namespace game
