#pragma once
// The sound of a race. It hears the racers, the watcher and the race manager through their signals
// (audio_listeners.cpp) and plays each moment inside the call that raises it: the warning as the watcher
// starts to turn, the strike of its gaze, the crack of stone, a chip for each tap on the stone (higher as
// the taps near the ones the stone needs), the shatter when free, a crate pushed and a crate crashing into a
// wall, a punch landing, the player's finish, and the win or the lose. The computer racers' moments are
// fainter and panned by their side of the screen. Each frame it follows who runs, for the run loop, and a
// click plays for every button. Under it all the music loop, ducked from the moment the watcher faces the
// racers until its back is turned again. It also owns the sound button: ToggleSound mutes and unmutes, and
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

namespace game {

class BaseCharacter;
class Looker;
class Pushable;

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
    CrateHit,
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

    RaceAudio();
    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("soundButtonText", soundButtonText);
        visitor.Field("computerRunVolume", computerRunVolume);
        visitor.Field("computerRunHearing", computerRunHearing);
        visitor.Field("musicDuck", musicDuck);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The sound button: mutes or unmutes, and keeps the choice.
    void ToggleSound();
    // Applies and keeps a new mix (the debug panel's sliders go through here).
    void SetMix(const engine::AudioMix& mix);

    // The race's sound in the scene of `anyone`, once it has started; null when there is none.
    static RaceAudio* Of(const engine::Component& anyone);
    // What the listeners hand over; each plays at once. A racer's moment is heard where it happens.
    void PlayMoment(const BaseCharacter& racer, RaceSound sound);
    // A pushed crate crashed into a wall: heard where the crate is, louder the harder it hit.
    void PlayCrateHit(const Pushable& crate, float impulse);
    // A tap on a stone: the taps made so far in this pose, of the taps it needs.
    void PlayChip(const BaseCharacter& racer, int32_t taps, int32_t needed);
    void PlayWarning();
    void DuckMusic(bool isDucked);
    // The race is decided: the win or the lose plays, and nobody is heard running from then on, whatever
    // the racers' legs still do, until the next race starts (NewRace).
    void PlayEnd(bool isWon);
    void NewRace();

private:
    struct Racer {
        const BaseCharacter* character = nullptr;
        bool isRunning = false;
        engine::PlayingId run = engine::kNotPlaying;
    };

    engine::Audio* Service() const;
    void Play(RaceSound sound, float volume = 1.0f, float pan = 0.0f);
    // Headless, or before the sounds are loaded, there is nothing to play.
    bool IsHeard() const { return isStarted && !isSilent; }
    void FollowRun(Racer& racer, bool isPlayer);
    void ListenToButtons();
    void ShowSoundButton();
    // Where a racer is heard: its volume and pan relative to the player and the camera.
    void Place(const BaseCharacter& character, float& volume, float& pan) const;
    void Place(const glm::vec3& position, float& volume, float& pan) const;

    std::array<engine::SoundId, static_cast<size_t>(RaceSound::Count)> sounds{};
    std::vector<Racer> racers;
    bool isStarted = false;
    bool isSilent = false;
    bool isDecided = false;
    std::vector<std::pair<engine::Handle<engine::Button>, engine::ListenerToken>> buttonTokens;
};

}  // namespace game
