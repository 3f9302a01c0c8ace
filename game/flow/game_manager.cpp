/*
 * Runs one race from reset to result. OnLevelReset rebuilds the racer list from the current level,
 * OnLevelStart sets the racers going and starts the timed ranking, and AddToFinishList records a
 * crossing, ranks again and, while the race is open, tests for a win or loss. levelCharacters is
 * both the list of racers and the ranking, so a refresh reorders it; finishedCharacters only grows
 * until the next reset. LevelManager must set currentLevel before it calls OnLevelReset, which
 * takes the computer racers from there.
 */
#include "game/flow/game_manager.h"

#include <algorithm>

#include "core_extensions/extensions/list_extensions.h"
#include "core_extensions/extensions/particle_system_extensions.h"
#include "core_extensions/extensions/renderer_extensions.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/asset_reference.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/flow/analytics.h"
#include "game/flow/flow_links.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/ai.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"
#include "game/watcher/looker.h"

namespace game {

namespace {
constexpr int32_t kTargetFrameRate = 60;
// The player wins by crossing among the first this many; this many others crossing first lose it.
constexpr size_t kPodiumPlaces = 3;
}  // namespace

GameManager::GameManager() {
    RegisterRoutine(kCrownCheckRoutine, &GameManager::CrownCheckRoutine);
    RegisterOperation("OnLevelStart", [this] { OnLevelStart(); });
    // The screen listens from the start.
    FlowLinks::Connect(*this);
}

void GameManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("grassScaleInterval", grassScaleInterval);
    visitor.Field("player", player);
    visitor.Field("ais", ais);
    visitor.Field("confettiParticle", confettiParticle);
    visitor.Field("crownCheckInterval", crownCheckInterval);
    engine::ReflectMaterials(visitor, "bgMaterials", bgMaterials);
    visitor.Field("bgRenderer", bgRenderer);
    visitor.Field("levelCharacters", levelCharacters);
    visitor.Field("finishedCharacters", finishedCharacters);
}

void GameManager::OnCreate() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

std::string GameManager::LevelIdentifier() {
    // Widened to 64 bits before the addition: a saved count of 2147483647 gives "2147483648"
    // instead of overflowing.
    return std::to_string(int64_t{LevelManager::SavedLevelCount()} + 1);
}

void GameManager::OnLevelReset() {
    CoreExtensions::ParticleSystemExtensions::SafeStop(confettiParticle);

    LevelObject* level = LevelManager::Instance()->currentLevel.Get();
    // Without a current level the list is emptied, so no racers of the previous level stay in the
    // race.
    ais = level != nullptr ? level->aiPlayers : std::vector<engine::Handle<AI>>{};

    levelCharacters.clear();
    if (player)
        levelCharacters.emplace_back(player.Get());
    for (const auto& ai : ais) {
        if (ai)
            levelCharacters.emplace_back(ai.Get());
    }
    // Crowns are hidden on the new list before the first ranking, since a reset has no leader yet.
    for (const auto& character : levelCharacters)
        character->SetCrownVisibility(false);
    finishedCharacters.clear();
    isRaceDecided = false;

    if (player)
        player->OnLevelReset();
    if (bgRenderer) {
        // An empty list draws nothing; a missing material would leave the background undrawn.
        if (auto material = CoreExtensions::ListExtensions::GetRandom(bgMaterials))
            CoreExtensions::RendererExtensions::ChangeMaterial(*bgRenderer, material, 0);
    }
    OnLevelResetEvent.Invoke(*this);
}

void GameManager::OnLevelStart() {
    if (player)
        player->OnLevelStart();
    for (const auto& ai : ais) {
        if (ai)
            ai->OnLevelStart();
    }
    if (LevelObject* level = LevelManager::Instance()->currentLevel.Get(); level != nullptr && level->looker)
        level->looker->StartPatrol();

    OnLevelStartedEvent.Invoke(*this);
    Analytics::SendLevelStart(LevelIdentifier());
    StartRoutine(kCrownCheckRoutine);
}

engine::Routine GameManager::CrownCheckRoutine() {
    // The loop has no exit of its own; it runs until StopRoutine ends it at the first recorded
    // crossing.
    while (true) {
        RefreshRanking();
        co_await engine::Wait::Seconds(crownCheckInterval);
    }
}

// Builds the new order in two parts, finishers and then those still running, and stores it back in
// levelCharacters. With B finished, A at z 14 and the player at z 10, the result is B, A, player,
// and B wears the crown. Handles whose racer is gone are dropped from the list here.
void GameManager::RefreshRanking() {
    const auto hasFinished = [this](const engine::Handle<BaseCharacter>& character) {
        return std::any_of(finishedCharacters.begin(), finishedCharacters.end(),
                           [&](const auto& finished) { return finished.Get() == character.Get(); });
    };
    std::vector<engine::Handle<BaseCharacter>> ranking;
    for (const auto& finished : finishedCharacters) {
        if (finished)
            ranking.push_back(finished);
    }
    std::vector<engine::Handle<BaseCharacter>> running;
    for (const auto& character : levelCharacters) {
        if (character && !hasFinished(character))
            running.push_back(character);
    }
    // Tracks run towards larger z; equal z keeps the previous order (the player first at the start).
    std::stable_sort(running.begin(), running.end(), [](const auto& a, const auto& b) {
        // Both handles were checked when running was filled, so they can be dereferenced without
        // another test.
        return a->GetTransform().Position().z > b->GetTransform().Position().z;
    });
    ranking.insert(ranking.end(), running.begin(), running.end());
    levelCharacters = ranking;
    for (size_t i = 0; i < levelCharacters.size(); ++i)
        levelCharacters[i]->SetCrownVisibility(i == 0);
    OnRankingChangedEvent.Invoke(*this);
}

void GameManager::AddToFinishList(BaseCharacter& character) {
    const bool isRecorded = std::any_of(finishedCharacters.begin(), finishedCharacters.end(),
                                        [&](const auto& finished) { return finished.Get() == &character; });
    if (isRecorded)
        return;
    StopRoutine(kCrownCheckRoutine);
    // Must come before the refresh and the completion check: the first places this racer among the
    // finishers, the second counts it.
    finishedCharacters.emplace_back(&character);
    // The timed refresh is over; each crossing ranks the race once more, finishers first.
    RefreshRanking();
    // A racer crossing after the win or the loss has no race left to decide.
    if (!isRaceDecided)
        PlayerLevelCompletionCheck();
}

void GameManager::StopWatcher() {
    if (LevelObject* level = LevelManager::Instance()->currentLevel.Get(); level != nullptr && level->looker)
        level->looker->StopPatrol();
}

// Called after each new crossing until the race is decided. If two others cross and then the
// player, the count is 3 with the player in it, which is a win in place 2. If three others cross
// first, the count is 3 without the player, which is a loss. With one or two others across and the
// player still running, neither branch is taken and the race goes on.
void GameManager::PlayerLevelCompletionCheck() {
    const size_t count = finishedCharacters.size();
    const bool hasPlayerFinished =
        player && std::any_of(finishedCharacters.begin(), finishedCharacters.end(),
                              [&](const auto& finished) { return finished.Get() == player.Get(); });
    if (count <= kPodiumPlaces && hasPlayerFinished) {
        // Set before the racers and listeners are called, so IsRaceDecided already returns true
        // for them and a crossing reported from inside those calls cannot decide the race again.
        isRaceDecided = true;
        StopWatcher();
        StopRoutine(kCrownCheckRoutine);
        Analytics::SendLevelComplete(LevelIdentifier(), 0, true);
        OnLevelWin();
    } else if (count >= kPodiumPlaces) {
        isRaceDecided = true;
        StopWatcher();
        StopRoutine(kCrownCheckRoutine);
        Analytics::SendLevelComplete(LevelIdentifier(), 0, false);
        OnLevelFail();
    }
}

namespace {

// Every racer ends its race: finishers cheer, the others slump. The actions are the racer's own
// virtual operations, so a kind that overrides them is the one that runs.
void CompleteRacers(const std::vector<engine::Handle<BaseCharacter>>& characters) {
    for (const auto& character : characters) {
        if (!character)
            continue;
        // The callbacks capture a handle rather than a reference, so they can test whether the
        // racer still exists when they run.
        engine::Handle<BaseCharacter> racer = character;
        // The choice rests on the racer's own didFinish flag, not on finishedCharacters.
        if (character->didFinish) {
            character->OnLevelComplete([racer] {
                if (racer)
                    racer->PlayHappyAnimation();
            });
        } else {
            character->OnLevelComplete([racer] {
                if (racer)
                    racer->PlaySadAnimation();
            });
        }
    }
}

}  // namespace

int32_t GameManager::PlayerPlace() const {
    for (size_t i = 0; i < levelCharacters.size(); ++i) {
        if (player && levelCharacters[i].Get() == player.Get())
            return static_cast<int32_t>(i);
    }
    // A player missing from the ranking gets the place after the last, for example 4 with four
    // racers listed.
    return static_cast<int32_t>(levelCharacters.size());
}

void GameManager::OnLevelWin() {
    CoreExtensions::ParticleSystemExtensions::SafePlay(confettiParticle);
    // The loop works on a copy because a crossing reported while racers complete would refresh the
    // ranking and replace levelCharacters under it.
    const auto characters = levelCharacters;
    CompleteRacers(characters);
    // The place already counts the deciding crossing, because AddToFinishList refreshes the
    // ranking before the completion check.
    OnLevelWonEvent.Invoke(*this, PlayerPlace());
}

void GameManager::OnLevelFail() {
    const auto characters = levelCharacters;
    CompleteRacers(characters);
    OnLevelLostEvent.Invoke(*this, PlayerPlace());
}

}  // namespace game
