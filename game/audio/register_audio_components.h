#pragma once
// Makes the race's sound component known to scene files by its type name.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterAudioComponents(engine::ComponentRegistry& registry);

}  // namespace game
