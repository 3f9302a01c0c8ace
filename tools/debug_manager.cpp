/*
 * Carries out the debug panel's button and slider calls by changing runtime-wide state (time
 * scale, settings store, audio mix) or scene objects, and then writing what was done into a label.
 * The constructor publishes the operations by name, and opening or closing the panel attaches or
 * detaches the slider listeners that lead to the same handlers. Widgets are reached through
 * handles that are tested at each use, so a missing one only skips its own part. Where an event or
 * a slider's notification can run foreign calls, the code asks IsAlive() before it touches a
 * member again.
 */
#include "tools/debug_manager.h"

#include <algorithm>

#include "core_extensions/debug/number_text.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/platform/audio_settings.h"
#include "engine/platform/platform_services.h"
#include "tools/developer_tools.h"

namespace tools {

// The strings are what a scene refers to, so renaming a method here leaves scenes working while
// changing a string does not. Each lambda captures this and is therefore valid only as long as the
// manager.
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
    RegisterOperation("OnEffectsVolumeChanged", [this](float value) { OnEffectsVolumeChanged(value); });
    RegisterOperation("OnMusicVolumeChanged", [this](float value) { OnMusicVolumeChanged(value); });
    RegisterOperation("SetCurrentLevelName",
                      [this](const std::string& levelName) { SetCurrentLevelName(levelName); });
}

void DebugManager::OpenDebugMenu() {
    if (engine::GameObject* panel = debugPanel.Get())
        panel->SetActive(true);
    // Pushes the kept state to the objects without raising onGizmosVisibilityChange, so calls
    // bound to that event hear nothing when the panel opens.
    ChangeGizmoVisibility(gizmosVisibility == DebugState::On);
    ChangeTimeScaleInteractivity(true);
    ChangeSoundSliders(true);
    UpdateLastActionText("Debug Panel Opened");
}

void DebugManager::CloseDebugMenu() {
    if (engine::GameObject* panel = debugPanel.Get())
        panel->SetActive(false);
    // Only the slider is released: a time scale chosen while the panel was open stays in force
    // after it closes.
    ChangeTimeScaleInteractivity(false);
    ChangeSoundSliders(false);
    UpdateLastActionText("Debug Panel Closed");
}

void DebugManager::ToggleGizmosVisibility() {
    gizmosVisibility = gizmosVisibility == DebugState::On ? DebugState::Off : DebugState::On;
    if (engine::Text* text = gizmosText.Get())
        text->text = std::string("Gizmos\n") + (gizmosVisibility == DebugState::On ? "ON" : "OFF");
    // On is 0 and Off is 1, so the first toggle from the default Off sends 0. A bound call that
    // reads the number as a truth value gets it the wrong way round.
    onGizmosVisibilityChange.Invoke(static_cast<int32_t>(gizmosVisibility));
    // A bound call may have destroyed this manager's object: nothing of it is touched then.
    if (!IsAlive())
        return;
    // Reads the field again instead of a copy taken earlier, so the objects follow whatever state
    // the bound calls left behind.
    ChangeGizmoVisibility(gizmosVisibility == DebugState::On);
    UpdateLastActionText("Toggle Gizmos Visibility to <b>" + std::string(DebugStateName(gizmosVisibility)) +
                         "</b>");
}

// Leaves gizmosVisibility alone. A direct call from the scene therefore lasts only until the next
// toggle or opening, which applies the field again.
void DebugManager::ChangeGizmoVisibility(bool visibility) {
    for (const engine::Handle<engine::GameObject>& gizmo : gizmoObjects) {
        if (engine::GameObject* object = gizmo.Get())
            object->SetActive(visibility);
    }
}

void DebugManager::ResetSavedData() {
    // Wiped before the event is raised, so a bound call that reads the store finds it empty and
    // anything it writes there is kept.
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
    // Only the text is shortened to one decimal; the engine has already been given the scale as it
    // came. An input of -0.5 sets 0.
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
        // The token is the only way to take this listener off again. After two calls with true,
        // one slider move runs the handler twice until a call with false removes both.
        sliderListeners.push_back(
            slider->ValueChanged.Add([this](float value) { OnTimeScaleValueChanged(value); }));
        return;
    }
    for (const engine::ListenerToken& token : sliderListeners)
        slider->ValueChanged.Remove(token);
    sliderListeners.clear();
}

void DebugManager::ResetTimeScale() {
    // Set directly because the slider may be missing, or have no listener while the panel is
    // closed, and then SetValue would not reach the time scale.
    engine::Time::SetTimeScale(1.0f);
    if (engine::Slider* slider = timeScaleSlider.Get())
        slider->SetValue(1.0f);
    // Moving the slider may notify its listeners, including calls bound in the scene, and one of
    // those can destroy this manager.
    if (!IsAlive())
        return;
    // Written here as well as in OnTimeScaleValueChanged, which does not run when the listener is
    // detached. The last-action text below also replaces the "set to" wording the listener may
    // have just left.
    if (engine::Text* text = timeScaleText.Get())
        text->text = "Current Time Scale : 1.0";
    UpdateLastActionText("Time Scale reset to : 1.0");
}

void DebugManager::OnEffectsVolumeChanged(float value) {
    SetVolume(false, value);
}

void DebugManager::OnMusicVolumeChanged(float value) {
    SetVolume(true, value);
}

// Common path for both volumes, whether called by a slider or by the scene. The value is held to 0
// to 1 first: 1.4 becomes 1 and -0.2 becomes 0.
void DebugManager::SetVolume(bool isMusic, float value) {
    // NaN, which a scene call could pass, reads as silence.
    const float volume = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    engine::SettingsStore& settings = GetRuntime().Settings();
    // Reads the whole mix, replaces one volume and saves it all back, so the other volume keeps
    // its stored value.
    engine::AudioMix mix = engine::ReadAudioMix(settings);
    (isMusic ? mix.musicVolume : mix.effectsVolume) = volume;
    engine::SaveAudioMix(settings, mix);
    // The setting is saved even in a runtime without platform services; only the immediate change
    // of loudness is left out.
    if (auto* services = GetRuntime().GetSystem<engine::PlatformServices>())
        services->GetAudio().SetMix(mix);
    const std::string shown = CoreExtensions::FixedText(volume, 1);
    if (engine::Text* text = (isMusic ? musicVolumeText : effectsVolumeText).Get())
        text->text = std::string(isMusic ? "Music" : "Effects") + " Volume : " + shown;
    UpdateLastActionText(std::string(isMusic ? "Music" : "Effects") + " Volume set to : " + shown);
}

// The flag makes repeated calls harmless: a second true neither resets the sliders nor adds
// listeners, unlike ChangeTimeScaleInteractivity.
void DebugManager::ChangeSoundSliders(bool isListening) {
    engine::Slider* effects = effectsVolumeSlider.Get();
    engine::Slider* music = musicVolumeSlider.Get();
    if (isListening && !isListeningToSound) {
        const engine::AudioMix mix = engine::ReadAudioMix(GetRuntime().Settings());
        if (effects != nullptr) {
            // Set without notifying, and before the listener is added, so showing the stored
            // volume does not count as a move that saves it again and rewrites the last action.
            effects->SetValueWithoutNotify(mix.effectsVolume);
            effectsListener = effects->ValueChanged.Add([this](float value) { SetVolume(false, value); });
        }
        if (music != nullptr) {
            music->SetValueWithoutNotify(mix.musicVolume);
            musicListener = music->ValueChanged.Add([this](float value) { SetVolume(true, value); });
        }
        isListeningToSound = true;
    } else if (!isListening && isListeningToSound) {
        if (effects != nullptr)
            effects->ValueChanged.Remove(effectsListener);
        if (music != nullptr)
            music->ValueChanged.Remove(musicListener);
        isListeningToSound = false;
    }
}

// Leaves the last-action label alone, since DeveloperOverlay calls this whenever the level name
// changes and not because someone used the panel.
void DebugManager::SetCurrentLevelName(const std::string& levelName) {
    if (engine::Text* text = levelNameText.Get())
        text->text = levelName;
}

bool DebugManager::IsDebugMenuOpen() const {
    const engine::GameObject* panel = debugPanel.Get();
    // The panel's own active flag is the record of open or closed, so there is no second field to
    // keep in step. A missing panel counts as closed.
    return panel != nullptr && panel->ActiveSelf();
}

void DebugManager::OnDestroyed() {
    // Removes the listeners directly instead of calling ChangeTimeScaleInteractivity(false), which
    // would also switch off a slider that outlives the manager.
    if (engine::Slider* slider = timeScaleSlider.Get()) {
        for (const engine::ListenerToken& token : sliderListeners)
            slider->ValueChanged.Remove(token);
    }
    sliderListeners.clear();
    ChangeSoundSliders(false);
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
