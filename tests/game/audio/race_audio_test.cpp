// The race's sound component in a small scene: the sound button mutes and unmutes and keeps the choice,
// the kept mix is applied at start, every button press clicks, and the music loop starts.

#include "game/audio/race_audio.h"

#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/platform/audio_settings.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "game/audio/register_audio_components.h"

namespace game {
namespace {

// Builds a two-button canvas from JSON and judges a RaceAudio component by its effects on a
// recording audio backend, the settings store and a label. The fixture registers the component
// types and installs the recorder, then Load parses the scene and runs one frame. From there the
// tests press buttons through Click and read the mix, the stored mute flag and the label text. The
// scene wires its parts by name, so renaming an object here also means changing the paths in the
// tests.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Managers", "components": [ { "type": "RaceAudio", "soundButtonText": "Canvas/Sound/Label" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
    "children": [
      { "name": "Sound", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "Button", "onClick": [
              { "target": "Managers", "component": "RaceAudio", "operation": "ToggleSound" } ] } ],
        "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
      { "name": "Other", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] }
] })";

class RaceAudioTest : public ::testing::Test {
protected:
    // The types come before any load because the scene refers to them by type string. The recorder
    // belongs to the harness's runtime, so the raw pointer is good only while the harness lives.
    void SetUp() override {
        engine::RegisterUiComponents(harness.Components());
        RegisterAudioComponents(harness.Components());
        audio = &harness.GetRuntime().AddSystem<engine::PlatformServices>().UseAudio<engine::RecordingAudio>();
    }
    // Kept apart from SetUp so that a test can fill the settings store before the component
    // starts.
    void Load() {
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        harness.Advance();
    }
    std::string Label() { return harness.Find<engine::Text>("Canvas/Sound/Label")->text; }

    engine::Harness harness;
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(RaceAudioTest, TheSoundButtonMutesAndUnmutesAndKeepsTheChoice) {
    Load();
    EXPECT_EQ(audio->Music(), "music");
    EXPECT_EQ(Label(), "SOUND ON");
    engine::Button* sound = harness.Find<engine::Button>("Canvas/Sound");
    sound->Click();
    EXPECT_TRUE(audio->Mix().isMuted);
    EXPECT_EQ(harness.GetRuntime().Settings().GetInt(engine::kSoundMutedKey), 1);
    EXPECT_EQ(Label(), "SOUND OFF");
    // Muted, a press starts nothing.
    harness.Find<engine::Button>("Canvas/Other")->Click();
    EXPECT_EQ(audio->Count("button"), 0u);
    sound->Click();
    EXPECT_FALSE(audio->Mix().isMuted);
    EXPECT_EQ(harness.GetRuntime().Settings().GetInt(engine::kSoundMutedKey), 0);
    EXPECT_EQ(Label(), "SOUND ON");
    harness.Find<engine::Button>("Canvas/Other")->Click();
    // A lower bound, since the press that unmuted may itself have clicked, depending on whether
    // sound or toggle runs first.
    EXPECT_GE(audio->Count("button"), 1u);
}

TEST_F(RaceAudioTest, TheKeptMixIsAppliedAtStart) {
    // The two volumes differ so that swapping them would fail.
    engine::SaveAudioMix(harness.GetRuntime().Settings(), {0.25f, 0.5f, true});
    Load();
    EXPECT_EQ(audio->Mix().effectsVolume, 0.25f);
    EXPECT_EQ(audio->Mix().musicVolume, 0.5f);
    EXPECT_TRUE(audio->Mix().isMuted);
    EXPECT_EQ(Label(), "SOUND OFF");
}

}  // namespace
}  // namespace game
