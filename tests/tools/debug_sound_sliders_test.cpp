// The debug panel's two sound sliders: while the panel is open each move sets the effects or music volume
// at once and keeps it in the settings store; opening shows the kept values; closed, a move does nothing.

#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/platform/audio_settings.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tools/debug_manager.h"
#include "tools/register_debug_tool_components.h"

namespace tools {
namespace {

// Both sliders are authored at 1, so a different value read from the settings store stands out
// once the panel opens. The manager gets only its sound parts: the time-scale, gizmo and
// last-action references are left out.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Panel", "active": false, "components": [ { "type": "RectTransform" } ],
        "children": [
          { "name": "Effects", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Music", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "EffectsSlider", "components": [ { "type": "RectTransform" },
              { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 1 } ] },
          { "name": "MusicSlider", "components": [ { "type": "RectTransform" },
              { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 1 } ] } ] } ] },
  { "name": "Debug", "components": [
      { "type": "DebugManager", "debugPanel": "Canvas/Panel",
        "effectsVolumeText": "Canvas/Panel/Effects", "effectsVolumeSlider": "Canvas/Panel/EffectsSlider",
        "musicVolumeText": "Canvas/Panel/Music", "musicVolumeSlider": "Canvas/Panel/MusicSlider" } ] }
] })";

TEST(DebugSoundSliders, EachMoveSetsAndKeepsItsVolumeWhileThePanelIsOpen) {
    engine::Harness harness;
    engine::RegisterUiComponents(harness.Components());
    RegisterDebugToolComponents(harness.Components());
    // RecordingAudio lets the test read back the mix that the manager sets. It is put in place
    // before the scene is loaded, so the manager finds it from the start.
    auto& audio = harness.GetRuntime().AddSystem<engine::PlatformServices>().UseAudio<engine::RecordingAudio>();
    engine::SettingsStore& settings = harness.GetRuntime().Settings();
    // Only the music volume is stored, and before loading, so the two sliders cover both cases: a
    // kept value and none.
    settings.SetFloat(engine::kMusicVolumeKey, 0.25f);
    ASSERT_TRUE(harness.LoadSceneText(kScene));
    harness.Advance();
    DebugManager* manager = harness.Find<DebugManager>("Debug");
    engine::Slider* effects = harness.Find<engine::Slider>("Canvas/Panel/EffectsSlider");
    engine::Slider* music = harness.Find<engine::Slider>("Canvas/Panel/MusicSlider");
    ASSERT_TRUE(manager && effects && music);

    manager->OpenDebugMenu();
    EXPECT_EQ(music->Value(), 0.25f);  // the kept value, not the scene's
    // Nothing is stored for the effects volume, so its slider still reads 1 after opening.
    EXPECT_EQ(effects->Value(), 1.0f);
    // The two sliders get different values, so a manager that mixed up the effects and music
    // channels would fail the checks below.
    effects->SetValue(0.5f);
    music->SetValue(0.75f);
    EXPECT_EQ(audio.Mix().effectsVolume, 0.5f);
    EXPECT_EQ(audio.Mix().musicVolume, 0.75f);
    EXPECT_EQ(settings.GetFloat(engine::kEffectsVolumeKey), 0.5f);
    EXPECT_EQ(settings.GetFloat(engine::kMusicVolumeKey), 0.75f);
    EXPECT_EQ(harness.Find<engine::Text>("Canvas/Panel/Effects")->text, "Effects Volume : 0.5");
    // The label rounds to one decimal, so 0.75 reads 0.8, while the mix and the store above keep
    // the exact 0.75. The label is therefore no source for the real volume.
    EXPECT_EQ(harness.Find<engine::Text>("Canvas/Panel/Music")->text, "Music Volume : 0.8");

    manager->CloseDebugMenu();
    // The move to 0.1 comes after the close, so it reaches neither the mix nor the store: both
    // keep the 0.5 set while the panel was open.
    effects->SetValue(0.1f);
    EXPECT_EQ(audio.Mix().effectsVolume, 0.5f);
    EXPECT_EQ(settings.GetFloat(engine::kEffectsVolumeKey), 0.5f);
}

}  // namespace
}  // namespace tools
