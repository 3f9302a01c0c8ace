#pragma once
// The race scene of the racer tests with a watcher on a stage at the far end: its back turned (yaw 0),
// its eyes 1.5 units up, its vision cone beside it, and a warning sign. Computer racers that only record
// what the watcher tells them stand in for the real ones, so a test sees every TurnIntoStone call with
// its frame, its physics step and its grace time.

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "game/racers/ai.h"
#include "game/watcher/field_of_view.h"
#include "game/watcher/looker.h"
#include "tests/game/racers/racer_scene.h"

namespace game::testing {

// A computer racer that stands where it is put, moving or not as the test says, and records the
// watcher's calls instead of reacting to them.
class RecordingAI : public AI {
    ENGINE_COMPONENT("RecordingAI")
public:
    struct Call {
        int64_t frame = 0;
        int64_t step = 0;
        float effectTime = 0.0f;
    };
    std::vector<Call> calls;

    void Reflect(engine::FieldVisitor& visitor) override { AI::Reflect(visitor); }
    void SetMobile(bool isMoving) { isMobile = isMoving; }
    void TurnIntoStone(float effectTime) override {
        calls.push_back({engine::Time::FrameCount(), engine::Time::PhysicsStepCount(), effectTime});
    }
    // Frames (or physics steps) in which at least one call came.
    std::vector<int64_t> CalledFrames() const {
        std::vector<int64_t> frames;
        for (const Call& call : calls) {
            if (frames.empty() || frames.back() != call.frame)
                frames.push_back(call.frame);
        }
        return frames;
    }
    std::vector<int64_t> CalledSteps() const {
        std::vector<int64_t> steps;
        for (const Call& call : calls) {
            if (steps.empty() || steps.back() != call.step)
                steps.push_back(call.step);
        }
        return steps;
    }
};

// One pose of a look-around, and a sequence of them, as level files write them.
inline nlohmann::json Pose(float blendValue, float rayAngle, float blendDuration,
                           CoreExtensions::Easing::EaseType ease = CoreExtensions::Easing::EaseType::Linear) {
    return {{"blendValue", blendValue},
            {"rayAngle", rayAngle},
            {"blendDuration", blendDuration},
            {"blendEase", static_cast<int32_t>(ease)}};
}
inline nlohmann::json Pack(const std::vector<nlohmann::json>& poses) {
    return {{"lookSets", poses}};
}

class WatcherScene : public RacerScene {
protected:
    static constexpr glm::vec3 kWatcherAt{0.0f, 0.0f, 20.0f};
    static constexpr glm::vec3 kEyesAt{0.0f, 1.5f, 20.0f};

    Looker* looker = nullptr;
    FieldOfView* cone = nullptr;
    engine::GameObject* warning = nullptr;
    engine::DebugDraw* debugDraw = nullptr;

    WatcherScene() {
        harness.Components().Register<RecordingAI>();
        debugDraw = &engine::DebugDraw::Install(harness.GetRuntime());
    }

    // The watcher waits 0.5 s between looks, turns in 0.1 s and holds one pose that keeps its eyes
    // straight ahead for 1 s; eleven rays, 12 degrees apart, put one straight down the middle. `fields`
    // and `coneFields` override the looker's and the cone's.
    void Make(std::vector<nlohmann::json> objects, const nlohmann::json& fields = nlohmann::json::object(),
              const nlohmann::json& coneFields = nlohmann::json::object(), bool isActive = true) {
        nlohmann::json looks = {{"type", "Looker"},
                                {"animator", "Stage/Watcher"},
                                {"rayPoint", "Stage/Watcher/Eyes"},
                                {"fieldOfView", "Stage/Watcher/Cone"},
                                {"warningText", "Warning"},
                                {"checkSequenceFrequency", {{"min", 0.5}, {"max", 0.5}}},
                                {"lookSetChangeDelay", 1.0},
                                {"lookAroundSets", {Pack({Pose(0.0f, 60.0f, 0.001f)})}},
                                {"rayCount", 11},
                                {"rayMask", {{"layers", {"Character", "Obstacle"}}}}};
        looks.update(fields);
        nlohmann::json sees = {{"type", "FieldOfView"},
                               {"rayPoint", "Stage/Watcher/Eyes"},
                               {"rayMask", {{"layers", {"Obstacle"}}}}};
        sees.update(coneFields);
        objects.push_back({{"name", "Warning"}, {"active", false}});
        nlohmann::json watcher = {
            {"name", "Watcher"},
            {"active", isActive},
            {"position", {kWatcherAt.x, kWatcherAt.y, kWatcherAt.z}},
            {"components", {{{"type", "Animator"}, {"controller", "animation/watcher.json"}}, looks}}};
        watcher["children"] = {{{"name", "Eyes"}, {"position", {0, 1.5, 0}}},
                               {{"name", "Cone"}, {"components", {{{"type", "MeshFilter"}}, sees}}}};
        objects.push_back({{"name", "Stage"}, {"children", {watcher}}});
        Load(objects, {{"looker", "Stage/Watcher"}});
        looker = Find<Looker>("Stage/Watcher");
        cone = looker->fieldOfView.Get();
        // Read, as a window reads it.
        if (cone != nullptr)
            cone->isBuiltUnseen = true;
        warning = harness.GetScene().Find("Warning");
        Steps(1);
    }

    // A recording racer `distance` from the watcher, where the fan ray `degrees` off the middle runs while
    // the watcher faces the track with its eyes straight ahead.
    static nlohmann::json Recorder(const std::string& name, float degrees, float distance,
                                   const std::string& tag = "AI") {
        const float radians = glm::radians(degrees);
        const glm::vec3 at = kWatcherAt + distance * glm::vec3(-std::sin(radians), 0.0f, -std::cos(radians));
        return Racer(name, tag, "RecordingAI", at);
    }
    // Walls all round the watcher, 5 units out, tagged "AI" and carrying one recorder: whichever way the
    // fan points while detection runs, rays strike it.
    static nlohmann::json Crowd() {
        nlohmann::json walls = nlohmann::json::array();
        for (const auto& [center, size] :
             std::vector<std::pair<glm::vec3, glm::vec3>>{{{0, 1, 5}, {12, 4, 0.5f}},
                                                          {{0, 1, -5}, {12, 4, 0.5f}},
                                                          {{5, 1, 0}, {0.5f, 4, 12}},
                                                          {{-5, 1, 0}, {0.5f, 4, 12}}}) {
            walls.push_back({{"type", "BoxCollider"},
                             {"center", {center.x, center.y, center.z}},
                             {"size", {size.x, size.y, size.z}}});
        }
        walls.push_back({{"type", "RecordingAI"}});
        return {{"name", "Crowd"},
                {"tag", "AI"},
                {"layer", kCharacterLayer},
                {"position", {kWatcherAt.x, kWatcherAt.y, kWatcherAt.z}},
                {"components", walls}};
    }
    static nlohmann::json Wall(const std::string& name, glm::vec3 center, glm::vec3 size,
                               int32_t layer = kObstacleLayer) {
        return {{"name", name},
                {"layer", layer},
                {"position", {center.x, center.y, center.z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
    }

    RecordingAI* Recording(std::string_view path) { return Find<RecordingAI>(path); }
    engine::Transform& Eyes() { return *looker->rayPoint; }
    // The watcher's yaw in (-180, 180].
    float WatcherYaw() { return Signed(looker->GetTransform().EulerAngles().y); }
    float EyesLocalYaw() { return Signed(Eyes().LocalEulerAngles().y); }
    float LookValue() { return looker->animator->GetFloat("LookValue"); }
    static float Signed(float degrees) {
        const float wrapped = engine::WrapDegrees(degrees);
        return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
    }
    // The yellow lines of the last finished frame: the detection rays.
    std::vector<engine::DebugLine> RayLines() const {
        std::vector<engine::DebugLine> lines;
        for (const auto& line : debugDraw->LastFrame().lines) {
            if (line.color == engine::kDebugYellow)
                lines.push_back(line);
        }
        return lines;
    }
    void StepUntilDetecting(int limit = 600) {
        for (int frame = 0; frame < limit && !looker->IsDetecting(); ++frame)
            Steps(1);
        ASSERT_TRUE(looker->IsDetecting());
    }
};

}  // namespace game::testing
