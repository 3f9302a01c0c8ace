#pragma once
// A small race scene for the racer and watcher tests: the managers, a main camera, a canvas with the
// joystick, the BreakStone panel and the progress display, and a level record with its spawn point and
// finish line, loaded from JSON text together with the racers and props a test adds. One physics step per
// frame keeps step counts exact.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/register_animation_components.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/register_physics_components.h"
#include "engine/platform/platform_services.h"
#include "engine/render/register_render_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_event_system.h"
#include "engine/testing/ui_test_input.h"
#include "game/flow/game_manager.h"
#include "game/flow/register_flow_components.h"
#include "game/presentation/register_presentation_components.h"
#include "game/racers/base_character.h"
#include "game/racers/register_racers_components.h"
#include "game/watcher/register_watcher_components.h"

namespace game::testing {

// A racer whose move requests come from the test: one Move per physics step with `request`. Its stone
// pose only counts how often it began.
class TestRacer : public BaseCharacter {
    ENGINE_COMPONENT("TestRacer")
public:
    glm::vec3 request{0.0f};
    int32_t stonePoses = 0;

    void Reflect(engine::FieldVisitor& visitor) override { BaseCharacter::Reflect(visitor); }

protected:
    engine::Routine MovementRoutine() override {
        while (true) {
            Move(request);
            co_await engine::Wait::NextPhysicsStep();
        }
    }
    engine::Routine StonePoseRoutine() override {
        ++stonePoses;
        SetStoneMaterials();
        co_return;
    }
};

class RacerScene : public ::testing::Test {
protected:
    // Layers of the shipped project settings.
    static constexpr int32_t kCharacterLayer = 10;
    static constexpr int32_t kObstacleLayer = 11;
    // The joystick's centre on the 1000 x 2000 screen (canvas units are pixels here).
    static constexpr glm::vec2 kJoystickCentre{500.0f, 300.0f};
    static constexpr glm::vec2 kElsewhere{500.0f, 1500.0f};

    engine::LogCapture log;
    engine::Harness harness;
    engine::HeadlessHaptics* haptics = nullptr;
    std::unique_ptr<engine::UiTestInput> pointer;

    RacerScene() {
        engine::Runtime& runtime = harness.GetRuntime();
        runtime.SetHeadlessDelta(engine::Time::kFixedDeltaTime);
        // The app's system order.
        runtime.AddSystem<engine::UiEventSystem>(runtime);
        runtime.AddSystem<engine::PhysicsWorld>(runtime);
        runtime.AddSystem<engine::TweenSystem>();
        runtime.AddSystem<engine::AnimationSystem>();
        haptics = &runtime.AddSystem<engine::PlatformServices>().UseHaptics<engine::HeadlessHaptics>();
        engine::ComponentRegistry& registry = harness.Components();
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterAnimationComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        RegisterFlowComponents(registry);
        RegisterPresentationComponents(registry);
        RegisterRacersComponents(registry);
        RegisterWatcherComponents(registry);
        registry.Register<TestRacer>();
        pointer = std::make_unique<engine::UiTestInput>(harness);
        pointer->SetScreenSize({1000.0f, 2000.0f});
    }

    // The managers, camera, canvas and level, with `objects` added at the top level. The level manager
    // stays disabled: no level change runs, it only answers currentLevel. `levelExtras` are added to the
    // level record's fields (aiPlayers, looker).
    void Load(const std::vector<nlohmann::json>& objects,
              const nlohmann::json& levelExtras = nlohmann::json::object()) {
        nlohmann::json level = {
            {"type", "LevelObject"}, {"playerSpawnPoint", "Level/Spawn"}, {"finishLine", "Level/FinishLine"}};
        level.update(levelExtras);
        nlohmann::json gameManager = {{"type", "GameManager"}};
        for (const auto& object : objects) {
            if (object.value("name", "") == "Player")
                gameManager["player"] = "Player";
        }
        nlohmann::json scene = nlohmann::json::parse(R"({ "objects": [
            { "name": "Managers", "components": [
                { "type": "UIManager", "panels": [ { "panelObject": "Canvas/BreakStone", "panelType": 7 } ] },
                { "type": "CameraManager", "cameraTransform": "Camera" },
                { "type": "LevelManager", "enabled": false, "currentLevel": "Level" },
                { "type": "NameManager" } ] },
            { "name": "Camera", "position": [0, 3, -10], "components": [ { "type": "Camera", "isMain": true } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ], "children": [
                { "name": "Joystick", "components": [
                    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                      "anchoredPosition": [500, 300], "sizeDelta": [200, 200] },
                    { "type": "Image" }, { "type": "Joystick" } ] },
                { "name": "BreakStone", "active": false, "components": [ { "type": "RectTransform" } ] },
                { "name": "Progress", "active": false,
                  "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
                  "children": [ { "name": "Fill", "components": [
                      { "type": "RectTransform" }, { "type": "Image", "imageType": 1, "fillAmount": 1 } ] } ] },
                { "name": "TapHint", "components": [
                    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0] } ] } ] },
            { "name": "Level", "children": [
                { "name": "Spawn", "position": [1, 0, -2] },
                { "name": "FinishLine", "position": [0, 0, 30] } ] }
        ] })");
        scene["objects"][0]["components"].insert(scene["objects"][0]["components"].begin(), gameManager);
        scene["objects"][3]["components"] = nlohmann::json::array({level});
        for (const auto& object : objects)
            scene["objects"].push_back(object);
        ASSERT_TRUE(harness.LoadSceneText(scene.dump())) << ::testing::PrintToString(log.Errors());
    }

    // A racer object: a capsule, a trigger sphere (named exactly by triggerCollider), a body that ignores
    // gravity and does not tip over, the shipped racer controller, and the racer component of `type` with
    // `fields`.
    static nlohmann::json Racer(const std::string& name, const std::string& tag, const std::string& type,
                                glm::vec3 position, const nlohmann::json& fields = nlohmann::json::object(),
                                float yaw = 0.0f) {
        nlohmann::json racer = {{"type", type}, {"triggerCollider", name + ":SphereCollider"}};
        if (fields.is_object())
            racer.update(fields);
        return {{"name", name},
                {"tag", tag},
                {"layer", kCharacterLayer},
                {"position", {position.x, position.y, position.z}},
                {"rotation", {0.0f, yaw, 0.0f}},
                {"components",
                 {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.35}, {"height", 1.8}},
                  {{"type", "SphereCollider"}, {"isTrigger", true}, {"center", {0, 0.9, 0}}, {"radius", 0.6}},
                  {{"type", "RigidBody"}, {"useGravity", false}, {"constraints", 112}},
                  {{"type", "Animator"}, {"controller", "animation/racer.json"}},
                  racer}}};
    }

    // The player's racer wired to the canvas of the scene.
    static nlohmann::json PlayerRacer(glm::vec3 position = {0, 0, 0},
                                      const nlohmann::json& fields = nlohmann::json::object()) {
        nlohmann::json wired = {{"joystick", "Canvas/Joystick"},
                                {"reloadTapTransform", "Canvas/TapHint"},
                                {"stonePoseBreakProgressImage", "Canvas/Progress"},
                                {"stonePoseBreakProgressImageFill", "Canvas/Progress/Fill"}};
        if (fields.is_object())
            wired.update(fields);
        return Racer("Player", "Player", "Player", position, wired);
    }

    template <class T>
    T* Find(std::string_view path) {
        return harness.Find<T>(path);
    }
    void Steps(int count) { harness.Advance(count); }

    static std::string FadingTo(const BaseCharacter& racer) {
        const engine::Animator* animator = racer.GetGameObject().GetComponent<engine::Animator>();
        return animator->IsInTransition() ? animator->NextStateInfo().name : std::string();
    }
    // The running fade's length as the fraction of the state it fades from, as CrossFade was given it.
    static float FadeFraction(const BaseCharacter& racer) {
        const engine::Animator* animator = racer.GetGameObject().GetComponent<engine::Animator>();
        return animator->TransitionDuration() / animator->CurrentStateInfo().length;
    }
    static std::string Playing(const BaseCharacter& racer) {
        return racer.GetGameObject().GetComponent<engine::Animator>()->CurrentStateInfo().name;
    }
    static glm::vec3 PositionOf(const engine::Component& component) {
        return component.GetTransform().Position();
    }
    static float YawOf(const engine::Component& component) {
        return component.GetTransform().EulerAngles().y;
    }
};

}  // namespace game::testing
