#include "tools/debug_manager.h"

#include "core_extensions/debug/number_text.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "tools/developer_tools.h"

namespace tools {

DebugManager::DebugManager() {
    RegisterOperation("OpenDebugMenu", [this] { OpenDebugMenu(); });
    RegisterOperation("CloseDebugMenu", [this] { CloseDebugMenu(); });
    RegisterOperation("ToggleGizmosVisibility", [this] { ToggleGizmosVisibility(); });
    RegisterOperation("ChangeGizmoVisibility",
                      [this](bool visibility) { ChangeGizmoVisibility(visibility); });
    RegisterOperation("ResetSavedData", [this] { ResetSavedData(); });
    RegisterOperation("OnTimeScaleValueChanged", [this](float value) { OnTimeScaleValueChanged(value); });
    RegisterOperation("ChangeTimeScaleInteractivity",
                      [this](bool interactable) { ChangeTimeScaleInteractivity(interactable); });
    RegisterOperation("ResetTimeScale", [this] { ResetTimeScale(); });
    RegisterOperation("SetCurrentLevelName",
                      [this](const std::string& levelName) { SetCurrentLevelName(levelName); });
}

void DebugManager::OpenDebugMenu() {
    if (engine::GameObject* panel = debugPanel.Get())
        panel->SetActive(true);
    ChangeGizmoVisibility(gizmosVisibility == DebugState::On);
    ChangeTimeScaleInteractivity(true);
    UpdateLastActionText("Debug Panel Opened");
}

void DebugManager::CloseDebugMenu() {
    if (engine::GameObject* panel = debugPanel.Get())
        panel->SetActive(false);
    ChangeTimeScaleInteractivity(false);
    UpdateLastActionText("Debug Panel Closed");
}

void DebugManager::ToggleGizmosVisibility() {
    gizmosVisibility = gizmosVisibility == DebugState::On ? DebugState::Off : DebugState::On;
    if (engine::Text* text = gizmosText.Get())
        text->text = std::string("Gizmos\n") + (gizmosVisibility == DebugState::On ? "ON" : "OFF");
    onGizmosVisibilityChange.Invoke(static_cast<int32_t>(gizmosVisibility));
    // A bound call may have destroyed this manager's object: nothing of it is touched then.
    if (!IsAlive())
        return;
    ChangeGizmoVisibility(gizmosVisibility == DebugState::On);
    UpdateLastActionText("Toggle Gizmos Visibility to <b>" + std::string(DebugStateName(gizmosVisibility)) +
                         "</b>");
}

void DebugManager::ChangeGizmoVisibility(bool visibility) {
    for (const engine::Handle<engine::GameObject>& gizmo : gizmoObjects) {
        if (engine::GameObject* object = gizmo.Get())
            object->SetActive(visibility);
    }
}

void DebugManager::ResetSavedData() {
    GetRuntime().Settings().DeleteAll();
    onDataReset.Invoke();
    if (!IsAlive())
        return;
    UpdateLastActionText("Reset saved data");
}

void DebugManager::OnTimeScaleValueChanged(float value) {
    // Also catches NaN, which a slider cannot hold but a scene call could pass.
    const float scale = value > 0.0f ? value : 0.0f;
    engine::Time::SetTimeScale(scale);
    const std::string shown = CoreExtensions::FixedText(scale, 1);
    if (engine::Text* text = timeScaleText.Get())
        text->text = "Current Time Scale : " + shown;
    UpdateLastActionText("Time Scale set to : " + shown);
}

void DebugManager::ChangeTimeScaleInteractivity(bool interactable) {
    engine::Slider* slider = timeScaleSlider.Get();
    if (slider == nullptr)
        return;
    slider->isInteractable = interactable;
    if (interactable) {
        sliderListeners.push_back(
            slider->ValueChanged.Add([this](float value) { OnTimeScaleValueChanged(value); }));
        return;
    }
    for (const engine::ListenerToken& token : sliderListeners)
        slider->ValueChanged.Remove(token);
    sliderListeners.clear();
}

void DebugManager::ResetTimeScale() {
    engine::Time::SetTimeScale(1.0f);
    if (engine::Slider* slider = timeScaleSlider.Get())
        slider->SetValue(1.0f);
    if (!IsAlive())
        return;
    if (engine::Text* text = timeScaleText.Get())
        text->text = "Current Time Scale : 1.0";
    UpdateLastActionText("Time Scale reset to : 1.0");
}

void DebugManager::SetCurrentLevelName(const std::string& levelName) {
    if (engine::Text* text = levelNameText.Get())
        text->text = levelName;
}

bool DebugManager::IsDebugMenuOpen() const {
    const engine::GameObject* panel = debugPanel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

void DebugManager::OnDestroyed() {
    if (engine::Slider* slider = timeScaleSlider.Get()) {
        for (const engine::ListenerToken& token : sliderListeners)
            slider->ValueChanged.Remove(token);
    }
    sliderListeners.clear();
}

void DebugManager::UpdateLastActionText(const std::string& lastAction) {
    if (engine::Text* text = lastActionText.Get())
        text->text = "Last Action\n" + lastAction;
}

bool ToggleDebugMenu(engine::Scene& scene) {
    if (!DeveloperTools::AreShown(scene.GetRuntime()))
        return false;
    DebugManager* manager = scene.FindFirst<DebugManager>();
    if (manager == nullptr)
        return false;
    if (manager->IsDebugMenuOpen())
        manager->CloseDebugMenu();
    else
        manager->OpenDebugMenu();
    return true;
}

}  // namespace tools
