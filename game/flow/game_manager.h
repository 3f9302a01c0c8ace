#pragma once
// The race: who takes part, starting and resetting it, the finish list and the win or loss rule, and
// the live ranking with the leader's crown.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core_extensions/singleton/mono_singleton.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/render/material.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class AI;
class BaseCharacter;
class Player;

class GameManager : public CoreExtensions::MonoSingleton<GameManager> {
    ENGINE_COMPONENT("GameManager")
public:
    static constexpr std::string_view kCrownCheckRoutine = "CrownCheckRoutine";

    // --- What the race tells the screen and the sound (flow_links.h); listeners run inside the call. ---
    // A new level copy took its racers and the player stands on its spawn point.
    engine::Signal<GameManager&> OnLevelResetEvent;
    // The race began: racers run and the watcher patrols; the analytics event follows.
    engine::Signal<GameManager&> OnLevelStartedEvent;
    // The ranking was refreshed (levelCharacters, leader first).
    engine::Signal<GameManager&> OnRankingChangedEvent;
    // The race was decided, once, with the player's 0-based place (finishers in crossing order, then the
    // others as the last refresh ranked them); every racer has already cheered or slumped.
    engine::Signal<GameManager&, int32_t> OnLevelWonEvent;
    engine::Signal<GameManager&, int32_t> OnLevelLostEvent;

    // Shrink time of touched grass (s); read by the grass.
    float grassScaleInterval = 0.75f;
    // The player's racer: a scene object outside the levels, in every race.
    engine::Handle<Player> player;
    // The computer racers of the current race: the current level's aiPlayers.
    std::vector<engine::Handle<AI>> ais;

private:
    engine::Handle<engine::ParticleSystem> confettiParticle;
    // Period of the ranking and crown refresh (s), read anew each time.
    float crownCheckInterval = 0.3f;
    std::vector<std::shared_ptr<engine::Material>> bgMaterials;
    engine::Handle<engine::MeshRenderer> bgRenderer;
    // Set by the win or the loss, cleared by the next reset: racers crossing later decide nothing.
    bool isRaceDecided = false;

public:
    // Whether this race has been won or lost (until the next reset).
    bool IsRaceDecided() const { return isRaceDecided; }
    // After a reset: the player, then ais in order. During the race: the ranking, leader first; those who
    // crossed the finish lead in the order they crossed.
    std::vector<engine::Handle<BaseCharacter>> levelCharacters;
    // The racers that crossed the finish, in crossing order, each once.
    std::vector<engine::Handle<BaseCharacter>> finishedCharacters;

    // Registers "CrownCheckRoutine" and the scene-callable OnLevelStart.
    GameManager();

    void Reflect(engine::FieldVisitor& visitor) override;
    // Sets the target frame rate to 60.
    void OnCreate() override;

    // A new level copy has been placed: take its racers and put the player on its spawn point.
    void OnLevelReset();
    // The tap on TapToPlay: racers run, the watcher patrols, the ranking refresh starts.
    void OnLevelStart();
    // A racer crossed the finish; a second report of the same racer changes nothing.
    void AddToFinishList(BaseCharacter& character);

    // The level number the player sees (saved count + 1), as sent to analytics.
    static std::string LevelIdentifier();

private:
    void PlayerLevelCompletionCheck();
    void OnLevelWin();
    void OnLevelFail();
    engine::Routine CrownCheckRoutine();
    // Ranks the finishers in crossing order, then the others by how far along they are, and moves the crown.
    void RefreshRanking();
    void StopWatcher();
    // The player's 0-based index in levelCharacters.
    int32_t PlayerPlace() const;
};

}  // namespace game
