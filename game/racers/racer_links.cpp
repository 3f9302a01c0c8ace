/*
 * Holds one process-wide connector list for racers, one for crates, and a single table of answers
 * merged from what the layers give. Connect passes a new object to its list; Answers hands the
 * table out.
 */
#include "game/racers/racer_links.h"

#include <mutex>

#include "game/racers/connector_list.h"

namespace game {
namespace {

ConnectorList<BaseCharacter> connectors;
ConnectorList<Pushable> crateConnectors;
// Set while the layers register, read by racers on every thread.
std::mutex answersMutex;
RacerAnswers answers;

// Null means "not given": a layer that sets only finishLine leaves an earlier player entry in
// place.
template <class Entry>
void Take(Entry& kept, Entry given) {
    if (given != nullptr)
        kept = given;
}

}  // namespace

void RacerLinks::AddConnector(Connector connector) {
    connectors.Add(connector);
}

void RacerLinks::Connect(BaseCharacter& racer) {
    connectors.Connect(racer);
}

void RacerLinks::AddPushableConnector(PushableConnector connector) {
    crateConnectors.Add(connector);
}

void RacerLinks::Connect(Pushable& crate) {
    crateConnectors.Connect(crate);
}

void RacerLinks::Answer(const RacerAnswers& given) {
    const std::lock_guard lock(answersMutex);
    Take(answers.player, given.player);
    Take(answers.cameraHeading, given.cameraHeading);
    Take(answers.gameCamera, given.gameCamera);
    Take(answers.playerSpawnPoint, given.playerSpawnPoint);
    Take(answers.finishLine, given.finishLine);
    Take(answers.nameForGender, given.nameForGender);
    Take(answers.grassScaleInterval, given.grassScaleInterval);
}

// Returns a copy made under the lock, so callers run the function pointers after it is released.
RacerAnswers RacerLinks::Answers() {
    const std::lock_guard lock(answersMutex);
    return answers;
}

}  // namespace game
