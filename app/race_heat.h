#pragma once
// Where races went wrong for the player, summed over a run for --heatmap: each place the player was turned
// to stone, and each place a watcher's ray was stopped by something other than a racer while it looked.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
}

namespace app {

struct RaceHeat {
    // World positions (m): the player's feet when it turned to stone; where blocked rays struck.
    std::vector<glm::vec3> stones;
    std::vector<glm::vec3> blockedRays;
    int32_t races = 0;

    // After each frame of a run: `isRacing` while a race is on. Reads the player and the watchers only.
    void AfterFrame(engine::Runtime& runtime, bool isRacing);

private:
    bool wasStone = false;
    bool wasRacing = false;
};

}  // namespace app
