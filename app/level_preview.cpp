#include "app/level_preview.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/preview_overlay.h"
#include "app/windowed_game.h"
#include "engine/core/data_directory.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gl/png_file.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/platform/sdl/sdl_data_directory.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/camera_manager.h"
#include "game/racers/base_character.h"
#include "game/watcher/detail/ray_fan.h"
#include "game/watcher/looker.h"

namespace app {
namespace {

constexpr float kDelta = 1.0f / 60.0f;
// Frames to wait for the level to be placed and the fade to clear, and frames drawn once it has.
constexpr int kMostSetUpFrames = 1200;
constexpr int kSettleFrames = 90;
constexpr int kOverlayFrames = 3;
// The yaw the watcher turns to when it faces the racers, and its eyes' yaw per unit of blendValue.
constexpr float kFacingYaw = 180.0f;
constexpr float kYawPerBlendValue = 90.0f;
// Rays drawn across each fan: enough for a smooth cut edge.
constexpr int32_t kFanRays = 90;
// Margin around the track in the picture: a fraction of its length, and room for the names beside it (m).
constexpr float kMargin = 0.04f;
constexpr float kNameRoom = 9.0f;

const glm::vec4 kFanColours[] = {{1.0f, 0.09f, 0.27f, 1.0f}, {1.0f, 0.84f, 0.0f, 1.0f},
                                 {0.0f, 0.9f, 1.0f, 1.0f},   {0.85f, 0.3f, 1.0f, 1.0f},
                                 {1.0f, 0.5f, 0.0f, 1.0f},   {0.3f, 1.0f, 0.4f, 1.0f}};

struct Extent {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool IsEmpty() const { return min.x > max.x; }
    void Add(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
};

// The world box of what a race is run on: the track's walls and obstacles (colliders off the layer
// "Ground"); the ground itself where the level has nothing else.
Extent TrackOf(const engine::GameObject& level, int32_t groundLayer) {
    Extent track;
    Extent ground;
    for (const auto* collider : level.GetComponentsInChildren<engine::BoxCollider>(true)) {
        const glm::mat4 world = collider->GetTransform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 point =
                glm::vec3(world * glm::vec4(collider->center + sign * collider->size, 1.0f));
            if (collider->isTrigger)
                continue;
            if (collider->GetGameObject().Layer() == groundLayer)
                ground.Add(point);
            else
                track.Add(point);
        }
    }
    return track.IsEmpty() ? ground : track;
}

// The colour of the racer's torso, which wears the racer's colour (the head is skin).
glm::vec4 RacerColour(const game::BaseCharacter& racer) {
    for (auto* renderer : racer.GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        if (renderer->GetGameObject().Name().find("Torso") == std::string::npos)
            continue;
        if (auto material = renderer->SharedMaterial()) {
            glm::vec4 colour = material->GetColor("_Color");
            colour.w = 1.0f;
            return colour;
        }
    }
    return glm::vec4(1.0f);
}

// Each look set's fan as the watcher would cast it once it faces the racers, at its eyes' height, cut
// where the physics world stops it; the racers themselves stop nothing here.
std::vector<PreviewFan> FansOf(engine::Runtime& runtime, const game::Looker& looker) {
    std::vector<PreviewFan> fans;
    const engine::Transform* eyes = looker.rayPoint.Get();
    engine::PhysicsWorld* world = runtime.GetSystem<engine::PhysicsWorld>();
    if (eyes == nullptr || world == nullptr)
        return fans;
    const int32_t racerLayer = runtime.Project().LayerFromName("Character");
    const engine::LayerMask obstacles =
        racerLayer >= 0 ? looker.rayMask & ~engine::LayerMask(1u << static_cast<uint32_t>(racerLayer))
                        : looker.rayMask;
    const glm::vec3 origin = eyes->Position();
    const float yaw = looker.GetTransform().EulerAngles().y + kFacingYaw;
    size_t packIndex = 0;
    for (const auto& pack : looker.lookAroundSets) {
        ++packIndex;
        size_t setIndex = 0;
        for (const auto& set : pack.lookSets) {
            ++setIndex;
            PreviewFan fan;
            fan.origin = origin;
            fan.colour = kFanColours[fans.size() % std::size(kFanColours)];
            char label[96];
            std::snprintf(label, sizeof label, "look %zu.%zu  blend %g", packIndex, setIndex,
                          static_cast<double>(set.blendValue));
            fan.label = label;
            for (int32_t i = 0; i < kFanRays; ++i) {
                const glm::vec3 direction = game::detail::FanDirection(
                    yaw + set.blendValue * kYawPerBlendValue, looker.GetTransform().Up(),
                    game::detail::FanAngle(i, kFanRays, looker.rayAngle));
                engine::RaycastHit hit;
                const bool isCut = world->Raycast(origin, direction, looker.maxRayDistance, obstacles, hit);
                fan.ends.push_back(isCut ? hit.point : origin + direction * looker.maxRayDistance);
            }
            fans.push_back(std::move(fan));
        }
    }
    return fans;
}

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

int RunPreview(const PreviewRun& preview, const HeadlessRun& game,
               const std::optional<std::filesystem::path>& dataDirectoryFlag) {
    // A picture needs no screen: always drawn off screen, even beside a desktop.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    WindowedGameSettings settings;
    settings.window.size = preview.size;
    settings.window.hasVsync = false;
    settings.platform.pausesWhenUnfocused = false;
    settings.scene = game.scene;
    settings.assetsDirectory = game.assetsDirectory;
    settings.dataDirectory = engine::ResolveWindowedDataDirectory(dataDirectoryFlag);
    engine::DataDirectory::Set(settings.dataDirectory);
    settings.seed = game.seed;
    settings.startLevel = game.startLevel;
    // Looking at a level leaves the player's progress as it was.
    settings.keepsSettingsInMemory = true;
    engine::WindowFailure failure = engine::WindowFailure::None;
    std::string problem;
    auto windowed = WindowedGame::Start(settings, &failure, &problem);
    if (!windowed) {
        if (failure != engine::WindowFailure::None)
            engine::Log::Error("stonesprint: --preview: " + problem);
        return 1;
    }
    engine::Runtime& runtime = windowed->GetRuntime();
    game::LevelManager* manager = nullptr;
    for (int frame = 0; frame < kMostSetUpFrames; ++frame) {
        windowed->Frame(kDelta);
        manager = runtime.GetScene().FindFirst<game::LevelManager>();
        if (manager != nullptr && manager->currentLevel.Get() != nullptr)
            break;
    }
    if (manager == nullptr || manager->currentLevel.Get() == nullptr) {
        engine::Log::Error("stonesprint: --preview: the scene placed no level");
        return 1;
    }
    for (int frame = 0; frame < kSettleFrames; ++frame)
        windowed->Frame(kDelta);

    engine::Scene& scene = runtime.GetScene();
    game::LevelObject& level = *manager->currentLevel.Get();
    // The picture is the level alone: no panels, no camera following the player.
    for (engine::Canvas* canvas : scene.FindAll<engine::Canvas>())
        canvas->GetGameObject().SetActive(false);
    for (game::CameraManager* follow : scene.FindAll<game::CameraManager>())
        follow->SetEnabled(false);
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        engine::Log::Error("stonesprint: --preview: the scene has no main camera");
        return 1;
    }
    Extent track = TrackOf(level.GetGameObject(), runtime.Project().LayerFromName("Ground"));
    for (const engine::Transform* mark : {level.playerSpawnPoint.Get(), level.finishLine.Get()}) {
        if (mark != nullptr)
            track.Add(mark->Position());
    }
    if (const game::Looker* looker = level.looker.Get())
        track.Add(looker->GetTransform().Position());
    if (track.IsEmpty()) {
        engine::Log::Error("stonesprint: --preview: the level has no colliders to frame");
        return 1;
    }
    const glm::vec3 centre = (track.min + track.max) * 0.5f;
    const float length = track.max.z - track.min.z;
    const glm::vec2 half((track.max.x - track.min.x) * 0.5f + kNameRoom, length * (0.5f + kMargin));
    const float aspect = static_cast<float>(preview.size.x) / static_cast<float>(preview.size.y);
    camera->isOrthographic = true;
    camera->orthographicSize = std::max(half.y, half.x / aspect);
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 400.0f;
    // Straight down, +z (towards the watcher) up the picture and +x to the right.
    camera->GetTransform().SetPosition({centre.x, track.max.y + 100.0f, centre.z});
    camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});

    PreviewOverlay& overlay = *scene.CreateObject("PreviewOverlay").AddComponent<PreviewOverlay>();
    overlay.camera = camera;
    overlay.fonts = &windowed->Renderer().Fonts();
    overlay.screen = windowed->Renderer().DrawableSize();
    overlay.content.title =
        "Level " + std::to_string(preview.level) + (preview.heat ? ": heat map" : ": from above");
    overlay.content.heat = preview.heat;
    if (const game::Looker* looker = level.looker.Get())
        overlay.content.fans = FansOf(runtime, *looker);
    if (const auto* manager = scene.FindFirst<game::GameManager>()) {
        for (const auto& handle : manager->levelCharacters) {
            if (const game::BaseCharacter* racer = handle.Get()) {
                const glm::vec4 colour = RacerColour(*racer);
                // The name lifted towards white: a dark hue must still read on the ground.
                overlay.content.racers.push_back({racer->GetTransform().Position(), racer->CharacterName(),
                                                  colour + (glm::vec4(1.0f) - colour) * 0.35f, colour});
            }
        }
    }
    if (const engine::Transform* spawn = level.playerSpawnPoint.Get())
        overlay.content.spawn = {spawn->Position(), "START", glm::vec4(1.0f)};
    if (const engine::Transform* finish = level.finishLine.Get())
        overlay.content.finish = {finish->Position(), "FINISH", glm::vec4(1.0f)};
    // The first frame asks for the label sizes; they are baked for the next.
    for (int frame = 0; frame < kOverlayFrames; ++frame)
        windowed->Frame(kDelta);

    engine::GlRenderer& renderer = windowed->Renderer();
    if (!engine::WritePng(preview.file, renderer.DrawableSize(), renderer.ReadFrame()))
        return 1;
    const glm::vec3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, 1.0f});
    const glm::vec3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, 1.0f});
    engine::Log::Info("Wrote " + preview.file.string() + " (" + std::to_string(renderer.DrawableSize().x) +
                      " x " + std::to_string(renderer.DrawableSize().y) + "): level " +
                      std::to_string(preview.level) + " from above, x " + Metres(low.x) + " to " +
                      Metres(high.x) + " m, z " + Metres(low.z) + " to " + Metres(high.z) + " m");
    return 0;
}

}  // namespace app
