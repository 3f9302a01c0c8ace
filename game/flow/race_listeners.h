#pragma once
// What the race hears from its racers and what it answers them: a racer's finish reaches the race
// manager's finish list in the racer's own call; the racers ask the race which racer is the player's and
// the current level for its spawn point and finish line. Wired once by RegisterFlowComponents.

namespace game {

void ListenToRacers();

}  // namespace game
