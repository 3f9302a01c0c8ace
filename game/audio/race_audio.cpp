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
#include "engine/ui/joystick.h"
#include "game/flow/game_manager.h"
#include "game/racers/ai.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"

namespace game {
namespace {

// The race ends, won or lost, when this many racers are over the line (as the race manager rules).
constexpr size_t kPodiumPlaces = 3;

constexpr std::array<const char*, static_cast<size_t>(RaceSound::Count)> kSoundNames{
    "run",    "warning",  "gaze_strike", "stone_crack", "chip_0", "chip_1", "chip_2", "chip_3", "chip_4",
    "shatter", "crate_push", "punch",     "finish",      "win",    "lose",   "button", "music"};

}  // namespace

const char* RaceSoundName(RaceSound sound) {
    return kSoundNames[static_cast<size_t>(sound)];
}

RaceAudio::RaceAudio() {
    RegisterOperation("ToggleSound", [this] { ToggleSound(); });
}

engine::Audio* RaceAudio::Service() const {
    auto* services = GetRuntime().GetSystem<engine::PlatformServices>();
    return services != nullptr ? &services->GetAudio() : nullptr;
}

void RaceAudio::OnStart() {
    engine::Audio* audio = Service();
    if (audio == nullptr)
        return;
    isSilent = dynamic_cast<engine::SilentAudio*>(audio) != nullptr;
    const std::filesystem::path folder = GetRuntime().Options().assetsDirectory / "audio";
    for (size_t i = 0; i < sounds.size(); ++i)
        sounds[i] = audio->Load(folder / (std::string(kSoundNames[i]) + ".wav"));
    audio->SetMix(engine::ReadAudioMix(GetRuntime().Settings()));
    audio->PlayMusic(sounds[static_cast<size_t>(RaceSound::Music)]);
    ListenToButtons();
    ShowSoundButton();
}

void RaceAudio::ListenToButtons() {
    for (engine::Button* button : GetScene().FindAll<engine::Button>(true)) {
        const engine::ListenerToken token = button->onClick.AddListener([this] { Play(RaceSound::Button); });
        buttonTokens.emplace_back(engine::Handle<engine::Button>(button), token);
    }
}

void RaceAudio::OnDestroyed() {
    for (const auto& [button, token] : buttonTokens) {
        if (engine::Button* alive = button.Get())
            alive->onClick.RemoveListener(token);
    }
    buttonTokens.clear();
    if (engine::Joystick* joystick = tappedJoystick.Get())
        joystick->OnPointerDownEvent.Remove(tapToken);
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
    if (isSilent)
        return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || Service() == nullptr)
        return;
    std::vector<const BaseCharacter*> present;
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
                                           return character == racer.character;
                                       });
    if (!isSameRace) {
        for (const Racer& racer : racers)
            Service()->Stop(racer.run);
        racers.clear();
        for (const BaseCharacter* character : present)
            racers.push_back({character});
        hasEnded = false;
        stoneTaps = 0;
    }
    for (size_t i = 0; i < racers.size(); ++i)
        Listen(racers[i], i == 0 && manager->player.Get() != nullptr);
    ListenToWatcher();
    // The end of the race, as the race manager decides it.
    const size_t finished = manager->finishedCharacters.size();
    const bool hasPlayerFinished = !racers.empty() && racers[0].hasFinished;
    if (!hasEnded && finished > 0 && ((finished <= kPodiumPlaces && hasPlayerFinished) || finished >= kPodiumPlaces)) {
        hasEnded = true;
        Play(hasPlayerFinished && finished <= kPodiumPlaces ? RaceSound::Win : RaceSound::Lose);
    }
}

void RaceAudio::Place(const BaseCharacter& character, float& volume, float& pan) const {
    volume = 1.0f;
    pan = 0.0f;
    const GameManager* manager = GameManager::Instance();
    const Player* player = manager != nullptr ? manager->player.Get() : nullptr;
    if (player == nullptr || &character == player)
        return;
    const glm::vec3 position = character.GetTransform().Position();
    const float distance = glm::length(position - player->GetTransform().Position());
    volume = computerRunVolume * std::clamp(1.0f - distance / std::max(computerRunHearing, 0.01f), 0.0f, 1.0f);
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(position);
        pan = std::clamp(viewport.x * 2.0f - 1.0f, -1.0f, 1.0f);
    }
}

void RaceAudio::Listen(Racer& racer, bool isPlayer) {
    const BaseCharacter& character = *racer.character;
    engine::Audio& audio = *Service();
    float volume = 1.0f;
    float pan = 0.0f;
    Place(character, volume, pan);
    const bool isRunning = character.IsMobile() && !character.IsIdle() && !character.HasTurnedToStone() &&
                           !character.didFinish && (isPlayer || volume > 0.0f);
    if (isRunning && !racer.isRunning) {
        racer.run = audio.Play(sounds[static_cast<size_t>(RaceSound::Run)], {volume, pan, true});
    } else if (!isRunning && racer.isRunning) {
        audio.Stop(racer.run);
        racer.run = engine::kNotPlaying;
    } else if (isRunning && !isPlayer) {
        audio.Adjust(racer.run, volume, pan);
    }
    racer.isRunning = isRunning;

    // The other racers' moments are heard where they happen, fainter; the player's at full.
    const float momentVolume = isPlayer ? 1.0f : std::max(volume, 0.0f) / std::max(computerRunVolume, 0.01f) * 0.6f;
    const auto edge = [&](bool now, bool& before, RaceSound rising) {
        if (now && !before && momentVolume > 0.0f)
            Play(rising, momentVolume, pan);
        before = now;
    };
    const bool wasStone = racer.isStone;
    edge(character.HasBeenDetected(), racer.isDetected, RaceSound::GazeStrike);
    edge(character.HasTurnedToStone(), racer.isStone, RaceSound::StoneCrack);
    if (wasStone && !racer.isStone && character.IsMobile() && momentVolume > 0.0f)
        Play(RaceSound::Shatter, momentVolume, pan);
    edge(character.IsPushing(), racer.isPushing, RaceSound::CratePush);
    edge(character.IsGettingHit(), racer.isHit, RaceSound::Punch);
    if (isPlayer) {
        edge(character.didFinish, racer.hasFinished, RaceSound::Finish);
        const auto& player = static_cast<const Player&>(character);
        engine::Joystick* joystick = player.joystick.Get();
        if (joystick != tappedJoystick.Get()) {
            if (engine::Joystick* old = tappedJoystick.Get())
                old->OnPointerDownEvent.Remove(tapToken);
            tappedJoystick = joystick;
            if (joystick != nullptr)
                tapToken = joystick->OnPointerDownEvent.Add([this] { OnTap(); });
        }
        if (!racer.isStone)
            stoneTaps = 0;
    } else {
        racer.hasFinished = character.didFinish;
    }
}

void RaceAudio::OnTap() {
    const GameManager* manager = GameManager::Instance();
    const Player* player = manager != nullptr ? manager->player.Get() : nullptr;
    if (player == nullptr || !player->HasTurnedToStone())
        return;
    // Five chips, each a little higher, spread over the taps the stone needs.
    const int32_t needed = std::max(stoneBreakTaps, 1);
    const int32_t step = std::clamp(stoneTaps * 5 / needed, 0, 4);
    ++stoneTaps;
    Play(static_cast<RaceSound>(static_cast<int32_t>(RaceSound::Chip0) + step));
}

void RaceAudio::ListenToWatcher() {
    const Looker* looker = GetScene().FindFirst<Looker>();
    const engine::GameObject* warning = looker != nullptr ? looker->warningText.Get() : nullptr;
    const bool isWarning = warning != nullptr && warning->ActiveInHierarchy() && looker->IsPatrolling();
    if (isWarning && !wasWarning)
        Play(RaceSound::Warning);
    wasWarning = isWarning;
    const bool isLooking = looker != nullptr && (looker->IsDetecting() || isWarning);
    if (isLooking != wasLooking)
        Service()->SetMusicDuck(isLooking ? musicDuck : 1.0f);
    wasLooking = isLooking;
}

}  // namespace game
