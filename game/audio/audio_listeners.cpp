/*
 * Turns the signals of racers, crates, the watcher and the race manager into calls on the
 * RaceAudio of the same scene. ListenForSound registers one connector for each kind of object, and
 * each connector adds its listeners to the object it is given. The listeners hold no state: they
 * look RaceAudio up through RaceAudio::Of at every signal, so a signal raised before the sound has
 * started, or in a silent run, is dropped and not played later.
 */
#include "game/audio/audio_listeners.h"

#include "game/audio/race_audio.h"
#include "game/flow/flow_links.h"
#include "game/flow/game_manager.h"
#include "game/racers/base_character.h"
#include "game/racers/pushable.h"
#include "game/racers/racer_links.h"
#include "game/watcher/looker.h"
#include "game/watcher/watcher_links.h"

namespace game {
namespace {

// A listener that plays one of the racer's moments.
template <RaceSound sound, class... Rest>
void PlayMomentOf(BaseCharacter& racer, Rest&...) {
    // The sound is a template argument, so each listener is a plain function with nothing
    // captured; Rest takes whatever else the signal passes and ignores it.
    if (RaceAudio* audio = RaceAudio::Of(racer))
        audio->PlayMoment(racer, sound);
}

void ConnectRacer(BaseCharacter& racer) {
    racer.OnStruckEvent.Add(&PlayMomentOf<RaceSound::GazeStrike>);
    racer.OnTurnedToStoneEvent.Add(&PlayMomentOf<RaceSound::StoneCrack>);
    racer.OnStoneTappedEvent.Add([](BaseCharacter& stone, int32_t taps, int32_t needed) {
        if (RaceAudio* audio = RaceAudio::Of(stone))
            audio->PlayChip(stone, taps, needed);
    });
    racer.OnFreedEvent.Add(&PlayMomentOf<RaceSound::Shatter>);
    // The second template argument names the extra parameter this signal carries, the pushed
    // object, so that the listener's signature matches.
    racer.OnPushStartedEvent.Add(&PlayMomentOf<RaceSound::CratePush, Pushable>);
    // Heard at the racer that takes the punch.
    racer.OnHitEvent.Add(&PlayMomentOf<RaceSound::Punch, BaseCharacter>);
    // Only the player's own finish has its sound; the others' are heard in the ranking.
    racer.OnFinishedEvent.Add([](BaseCharacter& finisher) {
        // Of answers null when nothing can be heard, so the pointer is tested before the finisher
        // is.
        RaceAudio* audio = RaceAudio::Of(finisher);
        if (audio != nullptr && finisher.IsPlayer())
            audio->PlayMoment(finisher, RaceSound::Finish);
    });
}

void ConnectCrate(Pushable& crate) {
    crate.OnStruckWallEvent.Add([](Pushable& struck, float impulse) {
        if (RaceAudio* audio = RaceAudio::Of(struck))
            audio->PlayCrateHit(struck, impulse);
    });
}

void ConnectWatcher(Looker& watcher) {
    watcher.OnTurnStartedEvent.Add([](Looker& looker) {
        if (RaceAudio* audio = RaceAudio::Of(looker))
            audio->PlayWarning();
    });
    watcher.OnLookStartedEvent.Add([](Looker& looker) {
        if (RaceAudio* audio = RaceAudio::Of(looker))
            audio->DuckMusic(true);
    });
    watcher.OnTurnedBackEvent.Add([](Looker& looker) {
        if (RaceAudio* audio = RaceAudio::Of(looker))
            audio->DuckMusic(false);
    });
}

void ConnectRace(GameManager& race) {
    // A new level starts with the music up, whatever the last one left.
    race.OnLevelResetEvent.Add([](GameManager& manager) {
        // Both calls are needed: PlayEnd leaves a mark that keeps every run loop silent, and
        // NewRace is what clears it.
        if (RaceAudio* audio = RaceAudio::Of(manager)) {
            audio->DuckMusic(false);
            audio->NewRace();
        }
    });
    race.OnLevelWonEvent.Add([](GameManager& manager, int32_t) {
        if (RaceAudio* audio = RaceAudio::Of(manager))
            audio->PlayEnd(true);
    });
    race.OnLevelLostEvent.Add([](GameManager& manager, int32_t) {
        if (RaceAudio* audio = RaceAudio::Of(manager))
            audio->PlayEnd(false);
    });
}

}  // namespace

void ListenForSound() {
    RacerLinks::AddConnector(&ConnectRacer);
    RacerLinks::AddPushableConnector(&ConnectCrate);
    WatcherLinks::AddConnector(&ConnectWatcher);
    FlowLinks::AddConnector(&ConnectRace);
}

}  // namespace game
