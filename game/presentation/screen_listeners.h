#pragma once
// What the screen hears from the race, the level sequence, the racers and the watcher, and what it
// answers them: the panels and texts follow the race, the level change waits for the screen's fades, the
// player's break-free panel shows while its racer is stone, the stop hint is checked as each look begins,
// and the racers ask the camera which way it looks and draw their names. Wired once by
// RegisterPresentationComponents.

namespace game {

void ListenToTheGame();

}  // namespace game
