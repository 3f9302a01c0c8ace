/*
 * Plays the sounds of a race on the platform's audio service, in two ways. Single moments arrive
 * from the listeners, are given a volume and pan by Place, and go out through Play. Run loops are
 * polled instead: OnFrame matches the racers list to the race manager's characters, and FollowRun
 * starts, adjusts or stops one loop for each, using the playing id kept in the list. OnStart must
 * have filled the sounds array first, and IsHeard holds both ways back until it has. OnDestroyed
 * undoes the button listeners and stops all sound.
 */
#include "game/audio/race_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/transform.h"
#include "engine/platform/audio_settings.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/racers/ai.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"

namespace game {
namespace {

// The chips: five, each a little higher.
constexpr int32_t kChipSteps = 5;
// A computer racer's moment next to the player, against the player's own at full.
constexpr float kComputerMomentVolume = 0.6f;
// The crash (N·s) of a 1 kg crate pushed at a run into a wall: heard at full.
constexpr float kLoudCrateHit = 2.5f;

// The order must match RaceSound, whose values index this array: Chip2 is 6, and so is "chip_2". A
// name left out at the end would be a null pointer, which OnStart would turn into a std::string.
constexpr std::array<const char*, static_cast<size_t>(RaceSound::Count)> kSoundNames{
    "run",     "warning",    "gaze_strike", "stone_crack", "chip_0", "chip_1", "chip_2", "chip_3", "chip_4",
    "shatter", "crate_push", "crate_hit",   "punch",       "finish", "win",    "lose",   "button", "music"};

}  // namespace

// The sound must come before Count, which has no entry in the table.
const char* RaceSoundName(RaceSound sound) {
    return kSoundNames[static_cast<size_t>(sound)];
}

RaceAudio::RaceAudio() {
    RegisterOperation("ToggleSound", [this] { ToggleSound(); });
}

// Null when the runtime has no PlatformServices system, so callers that can run before or without
// a successful OnStart test the result.
engine::Audio* RaceAudio::Service() const {
    auto* services = GetRuntime().GetSystem<engine::PlatformServices>();
    return services != nullptr ? &services->GetAudio() : nullptr;
}

void RaceAudio::OnStart() {
    engine::Audio* audio = Service();
    if (audio == nullptr)
        return;
    // Recognised by its type. The sounds are still loaded and the music still requested, but
    // IsHeard then stays false and the per-frame work is skipped.
    isSilent = dynamic_cast<engine::SilentAudio*>(audio) != nullptr;
    const std::filesystem::path folder = GetRuntime().Options().assetsDirectory / "audio";
    for (size_t i = 0; i < sounds.size(); ++i)
        sounds[i] = audio->Load(folder / (std::string(kSoundNames[i]) + ".wav"));
    audio->SetMix(engine::ReadAudioMix(GetRuntime().Settings()));
    audio->PlayMusic(sounds[static_cast<size_t>(RaceSound::Music)]);
    ListenToButtons();
    ShowSoundButton();
    // Set last: until here, and for good when there is no audio service, Of answers null and
    // OnFrame returns at once.
    isStarted = true;
}

RaceAudio* RaceAudio::Of(const engine::Component& anyone) {
    RaceAudio* sound = anyone.GetScene().FindFirst<RaceAudio>();
    return sound != nullptr && sound->IsHeard() ? sound : nullptr;
}

void RaceAudio::ListenToButtons() {
    // The buttons are collected once, at the start; one created later gets no click from here.
    for (engine::Button* button : GetScene().FindAll<engine::Button>(true)) {
        const engine::ListenerToken token = button->onClick.AddListener([this] { Play(RaceSound::Button); });
        buttonTokens.emplace_back(engine::Handle<engine::Button>(button), token);
    }
}

void RaceAudio::OnDestroyed() {
    // The listeners captured this component, so they must go before it does. A button destroyed
    // earlier gives null from its handle and is passed over.
    for (const auto& [button, token] : buttonTokens) {
        if (engine::Button* alive = button.Get())
            alive->onClick.RemoveListener(token);
    }
    buttonTokens.clear();
    isStarted = false;
    if (engine::Audio* audio = Service()) {
        audio->StopEffects();
        audio->StopMusic();
    }
}

void RaceAudio::Play(RaceSound sound, float volume, float pan) {
    if (engine::Audio* audio = Service())
        audio->Play(sounds[static_cast<size_t>(sound)], {volume, pan, false});
}

void RaceAudio::ToggleSound() {
    engine::Audio* audio = Service();
    if (audio == nullptr)
        return;
    // The whole mix is copied and only the mute flipped, so the levels come back unchanged when
    // the sound is switched on again.
    engine::AudioMix mix = audio->Mix();
    mix.isMuted = !mix.isMuted;
    SetMix(mix);
    if (!mix.isMuted)
        Play(RaceSound::Button);
}

void RaceAudio::SetMix(const engine::AudioMix& mix) {
    engine::Audio* audio = Service();
    if (audio == nullptr)
        return;
    audio->SetMix(mix);
    // The mix saved is the one read back from the service, so the settings hold what is really in
    // use.
    engine::SaveAudioMix(GetRuntime().Settings(), audio->Mix());
    // A run loop stopped by the mute starts again with the next step.
    for (Racer& racer : racers) {
        if (mix.isMuted)
            racer.run = engine::kNotPlaying;
        racer.isRunning = racer.isRunning && !mix.isMuted;
    }
    ShowSoundButton();
}

void RaceAudio::ShowSoundButton() {
    engine::Audio* audio = Service();
    if (engine::Text* text = soundButtonText.Get(); text != nullptr && audio != nullptr)
        text->text = audio->Mix().isMuted ? "SOUND OFF" : "SOUND ON";
}

void RaceAudio::OnFrame() {
    // Headless there is nothing to hear: the race costs no more than it did without sound.
    if (!IsHeard())
        return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || Service() == nullptr)
        return;
    std::vector<const BaseCharacter*> present;
    // The player goes in first, because the loop at the end of OnFrame recognises it by index 0.
    if (const Player* player = manager->player.Get())
        present.push_back(player);
    for (const engine::Handle<AI>& ai : manager->ais) {
        if (const AI* alive = ai.Get())
            present.push_back(alive);
    }
    // A new level brings new racers: start from what they are doing now, heard afresh.
    const bool isSameRace = present.size() == racers.size() &&
                            std::equal(present.begin(), present.end(), racers.begin(),
                                       [](const BaseCharacter* character, const Racer& racer) {
                                           // Racers are compared by address and in order, so a
                                           // racer added, removed or moved in the list also counts
                                           // as a new race.
                                           return character == racer.character;
                                       });
    if (!isSameRace) {
        // The loops must stop before the list is cleared, since the ids in it are the only way to
        // stop each one.
        for (const Racer& racer : racers)
            Service()->Stop(racer.run);
        racers.clear();
        for (const BaseCharacter* character : present)
            racers.push_back({character});
    }
    // Without a live player, index 0 is a computer racer, hence the second test.
    for (size_t i = 0; i < racers.size(); ++i)
        FollowRun(racers[i], i == 0 && manager->player.Get() != nullptr);
}

void RaceAudio::Place(const BaseCharacter& character, float& volume, float& pan) const {
    volume = 1.0f;
    pan = 0.0f;
    const GameManager* manager = GameManager::Instance();
    const Player* player = manager != nullptr ? manager->player.Get() : nullptr;
    // The player, or any racer when there is no player to measure from, is heard at full volume in
    // the centre.
    if (player == nullptr || &character == player)
        return;
    Place(character.GetTransform().Position(), volume, pan);
}

void RaceAudio::Place(const glm::vec3& position, float& volume, float& pan) const {
    volume = 1.0f;
    pan = 0.0f;
    const GameManager* manager = GameManager::Instance();
    const Player* player = manager != nullptr ? manager->player.Get() : nullptr;
    if (player == nullptr)
        return;
    const float distance = glm::length(position - player->GetTransform().Position());
    // Falls off in a straight line with distance. With the default 0.35 and 12, a racer 3 units
    // away gets 0.35 * 0.75 = 0.2625, and one at 12 or more gets 0. The floor of 0.01 prevents a
    // division by zero.
    volume = computerRunVolume * std::clamp(1.0f - distance / std::max(computerRunHearing, 0.01f), 0.0f, 1.0f);
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(position);
        // Maps the viewport's 0 to 1 onto -1 to 1: 0.25 across gives -0.5. Positions off the
        // screen are held at the nearer side.
        pan = std::clamp(viewport.x * 2.0f - 1.0f, -1.0f, 1.0f);
    }
}

void RaceAudio::FollowRun(Racer& racer, bool isPlayer) {
    const BaseCharacter& character = *racer.character;
    engine::Audio& audio = *Service();
    float volume = 1.0f;
    float pan = 0.0f;
    Place(character, volume, pan);
    // A computer racer out of hearing counts as not running, so its loop is released and a new one
    // starts when it comes near again.
    const bool isRunning = !isDecided && character.IsMobile() && !character.IsIdle() &&
                           !character.HasTurnedToStone() && !character.didFinish &&
                           (isPlayer || volume > 0.0f);
    if (isRunning && !racer.isRunning) {
        racer.run = audio.Play(sounds[static_cast<size_t>(RaceSound::Run)], {volume, pan, true});
    } else if (!isRunning && racer.isRunning) {
        audio.Stop(racer.run);
        racer.run = engine::kNotPlaying;
    } else if (isRunning && !isPlayer) {
        // The player's volume and pan never change, so only the others' loops follow their
        // movement.
        audio.Adjust(racer.run, volume, pan);
    }
    racer.isRunning = isRunning;
}

void RaceAudio::PlayMoment(const BaseCharacter& racer, RaceSound sound) {
    if (!IsHeard())
        return;
    float volume = 1.0f;
    float pan = 0.0f;
    Place(racer, volume, pan);
    // The other racers' moments are heard where they happen, fainter; the player's at full.
    const GameManager* manager = GameManager::Instance();
    // With no manager or no player, every racer is treated as the player and its moments play at
    // full.
    const bool isPlayer = manager == nullptr || manager->player.Get() == nullptr || &racer == manager->player.Get();
    // Dividing by computerRunVolume takes out the factor Place put in and leaves the bare falloff.
    // At 3 units with the defaults that is 0.2625 / 0.35 * 0.6 = 0.45.
    const float momentVolume =
        isPlayer ? 1.0f : std::max(volume, 0.0f) / std::max(computerRunVolume, 0.01f) * kComputerMomentVolume;
    if (momentVolume > 0.0f)
        Play(sound, momentVolume, pan);
}

void RaceAudio::PlayCrateHit(const Pushable& crate, float impulse) {
    if (!IsHeard())
        return;
    float volume = 1.0f;
    float pan = 0.0f;
    Place(crate.GetTransform().Position(), volume, pan);
    // Heard like a moment of the racer next to it, and fuller the harder the crash, up to a crate at a run.
    const float loudness = std::clamp(impulse / kLoudCrateHit, 0.4f, 1.0f);
    // The same falloff, times the loudness: an impulse of 1.25 gives 0.5, so at 3 units the hit
    // plays at 0.75 * 0.5 = 0.375. Impulses below 1 all count as 0.4.
    const float hitVolume = std::max(volume, 0.0f) / std::max(computerRunVolume, 0.01f) * loudness;
    // Without a player Place leaves the volume at 1, and the division then lifts it above full (1
    // / 0.35 is about 2.9), so it is capped.
    if (hitVolume > 0.0f)
        Play(RaceSound::CrateHit, std::min(hitVolume, 1.0f), pan);
}

void RaceAudio::PlayChip(const BaseCharacter& racer, int32_t taps, int32_t needed) {
    // The chips rise over the taps this stone needs: the first tap the lowest, the last the highest.
    const int32_t step = std::clamp((taps - 1) * kChipSteps / std::max(needed, 1), 0, kChipSteps - 1);
    // Needs Chip0 to Chip4 to stay consecutive in RaceSound. Of 10 taps, the 4th gives 3 * 5 / 10
    // = 1, so chip_1, and the 10th gives 4, so chip_4; further taps stay there.
    PlayMoment(racer, static_cast<RaceSound>(static_cast<int32_t>(RaceSound::Chip0) + step));
}

void RaceAudio::PlayWarning() {
    if (IsHeard())
        Play(RaceSound::Warning);
}

void RaceAudio::DuckMusic(bool isDucked) {
    if (IsHeard())
        Service()->SetMusicDuck(isDucked ? musicDuck : 1.0f);
}

void RaceAudio::PlayEnd(bool isWon) {
    if (!IsHeard())
        return;
    // A look cut short by the end of the race never turns back: the music comes up again here.
    DuckMusic(false);
    // Keeps FollowRun from starting the loops stopped below again on the next frame. PlayMoment
    // does not look at it, so single moments can still be heard after the end.
    isDecided = true;
    for (Racer& racer : racers) {
        Service()->Stop(racer.run);
        racer.run = engine::kNotPlaying;
        racer.isRunning = false;
    }
    Play(isWon ? RaceSound::Win : RaceSound::Lose);
}

// Starts no sound itself: the next OnFrame finds who is running and begins their loops.
void RaceAudio::NewRace() {
    isDecided = false;
}

}  // namespace game
