#pragma once
// The in-game debug panel: opens and closes it, switches the debug-only gizmo objects, drives the global
// time scale from a slider while the panel is open, sets the effects and music volumes from two more, wipes every saved setting, and tells in a label what
// it did last. The panel's buttons call the operations below through the scene file; the slider is
// listened to from code, only while the panel is open.
//
// Call-order rules: opening applies the gizmo state to the gizmo objects and attaches the slider
// listener, once per call (opening twice attaches it twice); closing detaches every attachment and leaves
// the gizmo objects as they are.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/core/signal.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tools/debug_state.h"

namespace engine {
class Scene;
}

namespace tools {

class DebugManager : public engine::Component {
    ENGINE_COMPONENT("DebugManager")
public:
    engine::Handle<engine::GameObject> debugPanel;
    // Optional: without it the last action is not shown.
    engine::Handle<engine::Text> lastActionText;
    engine::Handle<engine::Text> gizmosText;
    DebugState gizmosVisibility = DebugState::Off;
    // Raised with the new state (as its integer value) after every toggle; optional.
    engine::SceneEvent onGizmosVisibilityChange{engine::ArgumentKind::Int};
    std::vector<engine::Handle<engine::GameObject>> gizmoObjects;
    // Raised after the saved data has been wiped; optional.
    engine::SceneEvent onDataReset;
    engine::Handle<engine::Text> timeScaleText;
    // Optional: without it only the slider part is off.
    engine::Handle<engine::Slider> timeScaleSlider;
    engine::Handle<engine::Text> levelNameText;
    // The sound sliders (0 to 1) and their labels; optional. Each move is applied and kept in the settings.
    engine::Handle<engine::Text> effectsVolumeText;
    engine::Handle<engine::Slider> effectsVolumeSlider;
    engine::Handle<engine::Text> musicVolumeText;
    engine::Handle<engine::Slider> musicVolumeSlider;

    // Registers every public operation below for the scene's buttons.
    DebugManager();

    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("debugPanel", debugPanel);
        visitor.Field("lastActionText", lastActionText);
        visitor.Field("gizmosText", gizmosText);
        visitor.Field("gizmosVisibility", gizmosVisibility);
        visitor.Field("onGizmosVisibilityChange", onGizmosVisibilityChange);
        visitor.Field("gizmoObjects", gizmoObjects);
        visitor.Field("onDataReset", onDataReset);
        visitor.Field("timeScaleText", timeScaleText);
        visitor.Field("timeScaleSlider", timeScaleSlider);
        visitor.Field("levelNameText", levelNameText);
        visitor.Field("effectsVolumeText", effectsVolumeText);
        visitor.Field("effectsVolumeSlider", effectsVolumeSlider);
        visitor.Field("musicVolumeText", musicVolumeText);
        visitor.Field("musicVolumeSlider", musicVolumeSlider);
    }

    void OpenDebugMenu();
    void CloseDebugMenu();
    void ToggleGizmosVisibility();
    // Activates (true) or deactivates every gizmo object that still exists.
    void ChangeGizmoVisibility(bool visibility);
    // Deletes every key of the settings store; the running game reads the wiped keys when it next reads.
    void ResetSavedData();
    // The slider's listener: the time scale becomes `value`, or 0 for anything below.
    void OnTimeScaleValueChanged(float value);
    // With a slider: sets its interactable flag and attaches (true) or detaches (false) the listener.
    void ChangeTimeScaleInteractivity(bool interactable);
    void ResetTimeScale();
    // The sound sliders' listeners: the effects or music volume becomes `value` (0 to 1), applied at once
    // and kept in the settings store.
    void OnEffectsVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);
    void SetCurrentLevelName(const std::string& levelName);

    // Whether the panel is shown.
    bool IsDebugMenuOpen() const;
    // How many times the slider listener is attached now.
    size_t SliderListenerCount() const { return sliderListeners.size(); }

    // The listener must not outlive the manager on a slider that stays.
    void OnDestroyed() override;

private:
    void UpdateLastActionText(const std::string& lastAction);
    // Opening shows the kept volumes on the sliders and listens to them; closing stops listening.
    void ChangeSoundSliders(bool isListening);
    void SetVolume(bool isMusic, float value);

    std::vector<engine::ListenerToken> sliderListeners;
    engine::ListenerToken effectsListener;
    engine::ListenerToken musicListener;
    bool isListeningToSound = false;
};

// F1's action in the window: opens the first active DebugManager's panel, or closes it when open. False
// when the scene has none, or when the run does not show the developer's tools.
bool ToggleDebugMenu(engine::Scene& scene);

}  // namespace tools
