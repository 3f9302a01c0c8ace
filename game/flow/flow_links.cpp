/*
 * Holds the connectors and the screen's answers in file-level objects, so they belong to no scene
 * or manager. Connect hands a manager to the list of its own type, while the answers sit behind a
 * mutex.
 */
#include "game/flow/flow_links.h"

#include <mutex>

#include "game/racers/connector_list.h"

namespace game {
namespace {

ConnectorList<GameManager> raceConnectors;
ConnectorList<LevelManager> levelConnectors;
std::mutex answersMutex;
FlowAnswers answers;

}  // namespace

void FlowLinks::AddConnector(GameManagerConnector connector) {
    raceConnectors.Add(connector);
}

void FlowLinks::AddConnector(LevelManagerConnector connector) {
    levelConnectors.Add(connector);
}

void FlowLinks::Connect(GameManager& race) {
    raceConnectors.Connect(race);
}

void FlowLinks::Connect(LevelManager& levels) {
    levelConnectors.Connect(levels);
}

void FlowLinks::Answer(const FlowAnswers& given) {
    const std::lock_guard lock(answersMutex);
    if (given.fadeScreen != nullptr)
        answers.fadeScreen = given.fadeScreen;
}

FlowAnswers FlowLinks::Answers() {
    const std::lock_guard lock(answersMutex);
    // The copy is made while the lock is held, so the caller reads its own struct even if Answer
    // runs meanwhile.
    return answers;
}

}  // namespace game
