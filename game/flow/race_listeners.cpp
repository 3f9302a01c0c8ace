/*
 * Ties racers to the race through plain functions: a finish event goes to GameManager's finish
 * list, and the racers' questions are answered from the two managers. Both managers are looked up
 * inside each call, so the answers follow a level change without wiring anything again.
 */
#include "game/flow/race_listeners.h"

#include "engine/core/transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_object.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"
#include "game/racers/racer_links.h"

namespace game {
namespace {

void ConnectRacer(BaseCharacter& racer) {
    racer.OnFinishedEvent.Add(
        [](BaseCharacter& finisher) { GameManager::Instance()->AddToFinishList(finisher); });
}

BaseCharacter* RacePlayer() {
    return GameManager::Instance()->player.Get();
}

engine::Transform* PlayerSpawnPoint() {
    LevelObject* level = LevelManager::Instance()->currentLevel.Get();
    // Null before the first level copy is placed or when the level names no spawn point, so
    // callers must handle null.
    return level != nullptr ? level->playerSpawnPoint.Get() : nullptr;
}

engine::Transform* FinishLine() {
    LevelObject* level = LevelManager::Instance()->currentLevel.Get();
    return level != nullptr ? level->finishLine.Get() : nullptr;
}

float GrassScaleInterval() {
    return GameManager::Instance()->grassScaleInterval;
}

}  // namespace

void ListenToRacers() {
    RacerLinks::AddConnector(&ConnectRacer);
    RacerAnswers answers;
    answers.player = &RacePlayer;
    answers.playerSpawnPoint = &PlayerSpawnPoint;
    answers.finishLine = &FinishLine;
    answers.grassScaleInterval = &GrassScaleInterval;
    RacerLinks::Answer(answers);
}

}  // namespace game
