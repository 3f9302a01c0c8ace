#pragma once
// What the race's sound hears from the racers, the watcher and the race manager: each of their moments is
// handed to the RaceAudio of their scene as it is raised. Wired once by RegisterAudioComponents.

namespace game {

void ListenForSound();

}  // namespace game
