#pragma once
// The sound of a race. Each frame it looks at what the racers and the watcher are doing and plays what has
// changed: the run while a racer runs (the player's full, the computer racers' fainter and panned by their
// side of the screen), the warning as the watcher starts a look, the strike of its gaze, the crack of stone,
// a chip for each tap on the stone (higher as the ring fills), the shatter when free, a crate pushed, a
// punch landing, the finish, the win or the lose, and a click for every button. Under it all the music
// loop, ducked while the watcher looks. It also owns the sound button: ToggleSound mutes and unmutes, and
// the choice is kept in the settings store.

#include <array>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/signal.h"
#include "engine/platform/audio.h"
#include "engine/ui/text.h"

#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace game {

class BaseCharacter;
class Looker;

enum class RaceSound : int32_t {
    Run = 0,
    Warning,
    GazeStrike,
    StoneCrack,
    Chip0,
    Chip1,
    Chip2,
    Chip3,
    Chip4,
    Shatter,
    CratePush,
    Punch,
    Finish,
    Win,
    Lose,
    Button,
    Music,
    Count
};
// The file stem under assets/audio: "run", "chip_2", ...
const char* RaceSoundName(RaceSound sound);

class RaceAudio : public engine::Component {
    ENGINE_COMPONENT("RaceAudio")
public:
    // Shows "SOUND ON" or "SOUND OFF"; optional.
    engine::Handle<engine::Text> soundButtonText;
    // How loud a computer racer's run is at the player's side, and how far away it can no longer be heard.
    float computerRunVolume = 0.35f;
    float computerRunHearing = 12.0f;
    // The music's level while the watcher looks.
    float musicDuck = 0.3f;
    // The taps that break the player's stone (the player's own count), over which the chips rise.
    int32_t stoneBreakTaps = 10;

    RaceAudio();
    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("soundButtonText", soundButtonText);
        visitor.Field("computerRunVolume", computerRunVolume);
        visitor.Field("computerRunHearing", computerRunHearing);
        visitor.Field("musicDuck", musicDuck);
        visitor.Field("stoneBreakTaps", stoneBreakTaps);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The sound button: mutes or unmutes, and keeps the choice.
    void ToggleSound();
    // Applies and keeps a new mix (the debug panel's sliders go through here).
    void SetMix(const engine::AudioMix& mix);

private:
    struct Racer {
        const BaseCharacter* character = nullptr;
        bool isRunning = false;
        bool isStone = false;
        bool isDetected = false;
        bool isPushing = false;
        bool isHit = false;
        bool hasFinished = false;
        engine::PlayingId run = engine::kNotPlaying;
    };

    engine::Audio* Service() const;
    void Play(RaceSound sound, float volume = 1.0f, float pan = 0.0f);
    void Listen(Racer& racer, bool isPlayer);
    void ListenToWatcher();
    void ListenToButtons();
    void OnTap();
    void ShowSoundButton();
    // Where a racer is heard: its volume and pan relative to the player and the camera.
    void Place(const BaseCharacter& character, float& volume, float& pan) const;

    std::array<engine::SoundId, static_cast<size_t>(RaceSound::Count)> sounds{};
    std::vector<Racer> racers;
    bool isSilent = false;
    bool wasWarning = false;
    bool wasLooking = false;
    bool hasEnded = false;
    int32_t stoneTaps = 0;
    engine::Handle<engine::Joystick> tappedJoystick;
    engine::ListenerToken tapToken;
    std::vector<std::pair<engine::Handle<engine::Button>, engine::ListenerToken>> buttonTokens;
};

}  // namespace game
