#include "game/flow/level_manager.h"

#include <algorithm>
#include <limits>

#include "core_extensions/extensions/list_extensions.h"
#include "core_extensions/extensions/transform_extensions.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/settings_store.h"
#include "game/flow/flow_links.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_object.h"

namespace game {

namespace {
constexpr float kFadeDuration = 0.5f;
constexpr engine::TweenEase kFadeEase = engine::TweenEase::InOutSine;

engine::Tween FadeScreen(bool toOpaque) {
    const auto fadeScreen = FlowLinks::Answers().fadeScreen;
    return fadeScreen != nullptr ? fadeScreen(toOpaque, kFadeDuration, kFadeEase) : engine::Tween{};
}

}  // namespace

LevelManager::LevelManager() {
    RegisterRoutine(kLevelChangeRoutine, &LevelManager::LevelChangeRoutine);
    RegisterOperation("NextLevel", [this] { NextLevel(); });
    RegisterOperation("ReplayLevel", [this] { ReplayLevel(); });
    // The screen listens from the start.
    FlowLinks::Connect(*this);
}

void LevelManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("levels", levels);
    visitor.Field("shuffledLevels", shuffledLevels);
    visitor.Field("currentLevel", currentLevel);
}

void LevelManager::OnStart() {
    CreateLevelList();
    StartRoutine(kLevelChangeRoutine);
}

int32_t LevelManager::SavedLevelCount() {
    return engine::Runtime::Current().Settings().GetInt(PrefsLevelKey, 0);
}

void LevelManager::CreateLevelList() {
    shuffledLevels = levels;
    const int32_t count = SavedLevelCount();
    if (count >= static_cast<int32_t>(shuffledLevels.size())) {
        CoreExtensions::ListExtensions::Shuffle(shuffledLevels);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        shuffledLevels.erase(shuffledLevels.begin());
}

void LevelManager::NextLevel() {
    // A Next during a change is ignored, like a Retry: the count would rise for a level not yet shown.
    if (IsRoutineRunning(kLevelChangeRoutine))
        return;
    // Kept at the largest count rather than wrapping to a negative one, which would replay level 1.
    const int64_t next =
        std::min<int64_t>(int64_t{SavedLevelCount()} + 1, std::numeric_limits<int32_t>::max());
    GetRuntime().Settings().SetInt(PrefsLevelKey, static_cast<int32_t>(next));
    GetRuntime().RequestSceneReload();
}

void LevelManager::ReplayLevel() {
    // A second Retry during a change is ignored: otherwise two fades would drive the one image and the
    // level just placed would be replaced once more.
    if (IsRoutineRunning(kLevelChangeRoutine))
        return;
    StartRoutine(kLevelChangeRoutine);
}

engine::Routine LevelManager::LevelChangeRoutine() {
    if (currentLevel) {
        co_await FadeScreen(true).WaitForCompletion();
        if (currentLevel)
            GetScene().Destroy(&currentLevel->GetGameObject());
    }
    OnLevelClearedEvent.Invoke(*this);

    LevelObject* levelTemplate = shuffledLevels.empty() ? nullptr : shuffledLevels.front().Get();
    if (levelTemplate == nullptr) {
        engine::Log::Error("LevelManager on " + GetGameObject().Path() +
                           ": no level template to play (levels is empty or its first entry is missing)");
        co_return;
    }
    engine::GameObject* clone = GetRuntime().Clone(levelTemplate->GetGameObject());
    if (clone == nullptr)
        co_return;
    clone->GetTransform().SetPositionAndRotation(glm::vec3(0.0f), glm::identity<glm::quat>());
    currentLevel.Reset(clone->GetComponent<LevelObject>());
    CoreExtensions::TransformExtensions::Show(*clone);
    GameManager::Instance()->OnLevelReset();

    co_await FadeScreen(false).WaitForCompletion();
    co_await engine::Wait::NextFrame();
    OnRevealedEvent.Invoke(*this);
    co_await engine::Wait::NextFrame();
    OnReadyEvent.Invoke(*this);
    co_await engine::Wait::NextFrame();
}

}  // namespace game
