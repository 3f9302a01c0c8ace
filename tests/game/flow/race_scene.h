/*
 * Builds a race scene as JSON out of small nested functions, writes it to a file and loads that
 * into an engine harness, so that tests drive the game's own managers, racers and panels. The JSON
 * pieces refer to each other by object path, so renaming or moving an object means changing the
 * paths that name it as well. RaceWorld holds the harness and reads or moves things in the loaded
 * scene for the tests. A scene has to be loaded before its accessors are used, since they go
 * through the managers' instances and the current level.
 */
#pragma once
// A small race for the flow and presentation tests: the managers, the player's racer, the UI with every
// panel, a camera rig and N level templates with a few computer racers each. Level k's spawn point
// stands at x = k, so a test can tell which template was cloned. The watchers wait 1000 s between looks
// unless a test says otherwise, so no racer turns to stone behind a test's back.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/presentation/ui_manager.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"

namespace race_test {

using nlohmann::json;

// Tests fill this with designated initialisers such as {.watcherWait = 0.5f}, which C++ accepts
// only in the order of declaration, so moving a field can break a caller that names several.
struct RaceSceneOptions {
    int levelCount = 1;
    int aisPerLevel = 3;
    // Opacity of the fade image when the scene loads.
    float fadeAlpha = 1.0f;
    // Seconds the watchers wait between looks.
    float watcherWait = 1000.0f;
    bool hasBackground = true;
};

inline json Rect() {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

inline json UiObject(const std::string& name, json components, json children = json::array(),
                     bool isActive = true) {
    // The rectangle goes in front of the caller's components. They must come as a JSON array,
    // because insert at a position throws for an object; the argument is a copy, so shared pieces
    // such as the common image stay unchanged.
    components.insert(components.begin(), Rect());
    return {{"name", name}, {"active", isActive}, {"components", components}, {"children", children}};
}

inline json TextObject(const std::string& name, bool isActive = true) {
    return UiObject(name, json::array({{{"type", "Text"}, {"text", ""}}}), json::array(), isActive);
}

// The caller's racer component is completed with references to parts of this same object, so path
// has to be the full path from the scene's root. For a computer racer it is "Level1/Racers/AI1",
// which makes the trigger "Level1/Racers/AI1:CapsuleCollider[1]"; the player stands at the root,
// where name and path are equal.
inline json RacerObject(const std::string& name, const std::string& path, const std::string& tag, json racer,
                        float x, float z) {
    // The solid capsule comes first; the trigger volume is named exactly.
    racer["triggerCollider"] = path + ":CapsuleCollider[1]";
    racer["crownObject"] = path + "/Crown";
    racer["body"] = path;
    racer["animator"] = path;
    return {{"name", name},
            {"tag", tag},
            {"layer", "Character"},
            {"position", {x, 0, z}},
            {"components",
             {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}},
              {{"type", "CapsuleCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"radius", 0.6}},
              {{"type", "RigidBody"}, {"useGravity", false}, {"constraints", 118}},
              {{"type", "Animator"}, {"controller", "animation/racer.json"}},
              racer}},
            {"children", {{{"name", "Crown"}, {"active", false}}}}};
}

// The template itself is inactive, stands at (50, 0, 50) and is turned by 90 degrees. A clone's
// spawn point reads x = k only when the clone stands unturned at the origin, so a clone that kept
// the template's placement would give PlayedTemplate a wrong number.
inline json LevelObjectJson(int k, const RaceSceneOptions& options) {
    const std::string root = "Level" + std::to_string(k);
    json ais = json::array();
    json racers = json::array();
    // One path serves both the level's list of racers and the racer's own references. With three
    // racers on level 1 they are AI1 to AI3 at x = 2, 4 and 6, with gender 0, 1 and 0, listed in
    // this order.
    for (int i = 0; i < options.aisPerLevel; ++i) {
        const std::string name = "AI" + std::to_string(i + 1);
        const std::string path = root + "/Racers/" + name;
        ais.push_back(path);
        racers.push_back(RacerObject(name, path, "AI", {{"type", "AI"}, {"gender", i % 2}},
                                     static_cast<float>(2 * (i + 1)), 0.0f));
    }
    return {{"name", root},
            {"active", false},
            {"position", {50, 0, 50}},
            {"rotation", {0, 90, 0}},
            {"components",
             {{{"type", "LevelObject"},
               {"aiPlayers", ais},
               {"playerSpawnPoint", root + "/SpawnPoint"},
               {"finishLine", root + "/Finish"},
               {"looker", root + "/Watcher"}}}},
            {"children",
             {{{"name", "SpawnPoint"}, {"position", {k, 0, 1}}},
              {{"name", "Racers"}, {"children", racers}},
              {{"name", "Finish"},
               {"tag", "Finish"},
               {"position", {0, 1, 200}},
               {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {40, 4, 1}}}}}},
              {{"name", "Watcher"},
               {"position", {0, 0, 230}},
               {"components",
                {{{"type", "Looker"},
                  {"checkSequenceFrequency", {{"min", options.watcherWait}, {"max", options.watcherWait}}},
                  {"rayPoint", root + "/Watcher/Eyes"},
                  {"rayMask", {{"layers", {"Character"}}}},
                  {"warningText", root + "/Watcher/Warning"}}}},
               {"children",
                {{{"name", "Eyes"}, {"position", {0, 1, 0}}}, {{"name", "Warning"}, {"active", false}}}}}}}};
}

inline json PanelEntry(const std::string& path, game::PanelType type) {
    return {{"panelObject", "Canvas/" + path}, {"panelType", static_cast<int>(type)}};
}

// Puts the objects in one flat list under "objects". References may name objects that come later
// in it, as the managers at the front do with the canvas, the player and the levels.
inline json BuildRaceScene(const RaceSceneOptions& options = {}) {
    using game::PanelType;
    json levels = json::array();
    json objects = json::array();
    // These names must match those LevelObjectJson gives its roots, and the loop at the end runs
    // over the same k, so each listed level has its object.
    for (int k = 1; k <= options.levelCount; ++k)
        levels.push_back("Level" + std::to_string(k));
    json gameManager = {{"type", "GameManager"}, {"player", "Player"}, {"confettiParticle", "Confetti"}};
    if (options.hasBackground) {
        gameManager["bgMaterials"] = {"sky_day"};
        gameManager["bgRenderer"] = "Background";
    }
    objects.push_back(
        {{"name", "Managers"},
         {"components",
          {gameManager,
           {{"type", "LevelManager"}, {"levels", levels}},
           {{"type", "UIManager"},
            {"fadeImage", "Canvas/Fade"},
            {"panels",
             {PanelEntry("TapToPlay", PanelType::TapToPlay), PanelEntry("Gameplay", PanelType::Gameplay),
              PanelEntry("Win", PanelType::Win), PanelEntry("Lose", PanelType::Lose),
              PanelEntry("Tutorial", PanelType::Tutorial), PanelEntry("BreakStone", PanelType::BreakStone)}},
            {"loseRankText", "Canvas/Lose/LoseRankText"},
            {"tutorialText", "Canvas/Tutorial/TutorialText"},
            {"levelText", "Canvas/LevelText"},
            {"winRankText", "Canvas/Win/WinRankText"},
            {"winMessageText", "Canvas/Win/WinMessageText"},
            {"namesList", "Canvas/Gameplay/Ranking"}},
           {{"type", "NameManager"}},
           {{"type", "CameraManager"}, {"cameraRigTransform", "Rig"}, {"cameraTransform", "Rig/Camera"}}}}});
    objects.push_back({{"name", "Confetti"},
                       {"components", {{{"type", "ParticleSystem"}, {"isPlayingOnActivate", false}}}}});
    objects.push_back({{"name", "Background"},
                       {"components",
                        {{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                         {{"type", "MeshRenderer"}, {"materials", {"default"}}}}}});
    objects.push_back(
        {{"name", "Rig"},
         {"position", {0, 7, -11}},
         {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"isMain", true}}}}}}}});
    objects.push_back(RacerObject("Player", "Player", "Player",
                                  {{"type", "Player"}, {"joystick", "Canvas/Gameplay/Joystick"}}, 0.0f,
                                  -5.0f));
    // Buttons name their target object, component and operation as text, so a renamed operation
    // shows up only when the scene is loaded or the button is used, not when the tests are
    // compiled.
    const json tap = {
        {"type", "Button"},
        {"onClick", {{{"target", "Managers"}, {"component", "GameManager"}, {"operation", "OnLevelStart"}}}}};
    const json next = {
        {"type", "Button"},
        {"onClick", {{{"target", "Managers"}, {"component", "LevelManager"}, {"operation", "NextLevel"}}}}};
    const json retry = {
        {"type", "Button"},
        {"onClick", {{{"target", "Managers"}, {"component", "LevelManager"}, {"operation", "ReplayLevel"}}}}};
    const json image = {{"type", "Image"}};
    json fadeImage = {{"type", "Image"}, {"color", {0, 0, 0, options.fadeAlpha}}};
    // The six panels start inactive, so what ShownPanels reports has been switched on by the game.
    // LevelText and Fade are direct children of the canvas outside the panels, and do not depend
    // on which one shows.
    objects.push_back(UiObject(
        "Canvas", {{{"type", "Canvas"}}},
        {UiObject("TapToPlay", {image, tap}, json::array(), false),
         UiObject("Gameplay", json::array(),
                  {UiObject("Joystick", {image, {{"type", "Joystick"}}}), TextObject("Ranking")}, false),
         UiObject("Tutorial", json::array(), {TextObject("TutorialText")}, false),
         UiObject("BreakStone", json::array(), json::array(), false),
         UiObject("Win", json::array(),
                  {TextObject("WinRankText"), TextObject("WinMessageText"), UiObject("Next", {image, next})},
                  false),
         UiObject("Lose", json::array(), {TextObject("LoseRankText"), UiObject("Retry", {image, retry})},
                  false),
         TextObject("LevelText"), UiObject("Fade", {fadeImage})}));
    for (int k = 1; k <= options.levelCount; ++k)
        objects.push_back(LevelObjectJson(k, options));
    return {{"objects", objects}};
}

// A harness with the whole game wired in, analytics kept in memory.
class RaceWorld {
public:
    // Component types and systems have to be in place before a scene is loaded. With the analytics
    // file switched off the events go to the recording SDK, which Events relies on.
    explicit RaceWorld(uint64_t seed = 1) : harness(seed) {
        app::RegisterAllComponents(harness.Components());
        app::InstallSystems(harness.GetRuntime(), {.writesAnalyticsFile = false});
    }

    // Loads the race scene (with "Level" saved as `savedLevel` when given); false after an error line.
    bool Load(const RaceSceneOptions& options = {}, int savedLevel = -1) {
        // A negative number leaves the setting unwritten, as on a first run, while 0 is a real
        // saved value. It is written ahead of the load so that components find it when they start.
        if (savedLevel >= 0)
            Settings().SetInt("Level", savedLevel);
        // From a file, so that NextLevel's reload has a first scene to go back to.
        const std::filesystem::path file = harness.DataDirectory() / "race_scene.json";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before LoadScene reads it.
        std::ofstream(file) << BuildRaceScene(options).dump();
        return harness.LoadScene(file);
    }
    // Loads and runs the first level change to its end: TapToPlay is up.
    bool LoadAndSettle(const RaceSceneOptions& options = {}, int savedLevel = -1) {
        if (!Load(options, savedLevel))
            return false;
        harness.AdvanceSeconds(0.7f);
        return true;
    }

    engine::SettingsStore& Settings() { return harness.GetRuntime().Settings(); }
    // The managers are looked up on each call instead of being kept, because NextLevel reloads the
    // scene and with it the manager objects.
    game::GameManager& Game() { return *game::GameManager::Instance(); }
    game::LevelManager& Levels() { return *game::LevelManager::Instance(); }
    game::UIManager& Ui() { return *game::UIManager::Instance(); }
    game::LevelObject* Current() { return Levels().currentLevel.Get(); }
    game::Player& ThePlayer() { return *Game().player; }
    game::AI& Ai(size_t index) { return *Current()->aiPlayers.at(index); }

    const std::vector<engine::AnalyticsEvent>& Events() {
        auto& sdk = harness.GetRuntime().GetSystem<engine::PlatformServices>()->GetAnalytics();
        return dynamic_cast<engine::RecordingAnalyticsSdk&>(sdk).Events();
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = harness.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool IsActive(const std::string& path) { return Object(path).ActiveSelf(); }
    // The panels that are showing, in the scene's order, by name.
    std::string ShownPanels() {
        // Names are joined by single spaces: with the game and its hint up this gives "Gameplay
        // Tutorial", with nothing showing an empty string. Tests compare the exact text, so the
        // order of the list matters.
        std::string shown;
        for (const char* name : {"TapToPlay", "Gameplay", "Tutorial", "BreakStone", "Win", "Lose"}) {
            if (IsActive(std::string("Canvas/") + name))
                shown += (shown.empty() ? "" : " ") + std::string(name);
        }
        return shown;
    }
    std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
    bool HasCrown(const game::BaseCharacter& racer) {
        return racer.GetGameObject().GetTransform().Find("Crown")->GetGameObject().ActiveSelf();
    }

    // Which template the current clone came from: level k's spawn point stands at x = k.
    int PlayedTemplate() { return static_cast<int>(Current()->playerSpawnPoint->Position().x); }
    float FadeAlpha() { return Object("Canvas/Fade").GetComponent<engine::Image>()->color.w; }
    int LiveLevelCount() { return static_cast<int>(harness.GetScene().FindAll<game::LevelObject>().size()); }
    // Puts the racer into the finish trigger (at its own lane, so racers do not touch) and lets physics
    // report the contact.
    void Cross(game::BaseCharacter& racer) {
        // Doubling x doubles the gaps between racers, and the shift keeps them on the finish box,
        // which is 40 wide and reaches from -20 to 20. Racers at x = 2, 4 and 6 land at -11, -7
        // and -3, wider apart than two trigger capsules of radius 0.6.
        const glm::vec3 at{racer.GetTransform().Position().x * 2.0f - 15.0f, 0.0f, 200.0f};
        MoveTo(racer, at);
        harness.Advance(2);
    }
    // A teleport; the move request a running racer made before it is overridden, as the last one wins.
    void MoveTo(game::BaseCharacter& racer, const glm::vec3& position) {
        auto* body = racer.GetGameObject().GetComponent<engine::RigidBody>();
        body->SetPosition(position);
        body->MovePosition(position);
    }
    std::string AnimationOf(const game::BaseCharacter& racer) {
        return racer.GetGameObject().GetComponent<engine::Animator>()->CurrentStateInfo().name;
    }

    engine::Harness harness;
};

}  // namespace race_test
