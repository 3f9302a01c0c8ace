#pragma once
// --stay: the level a designer works on is played again after a win. NEXT still counts the win in the
// settings and reloads the scene; the reloaded scene picks its level when it starts, on the frame after
// the reload, so putting the count back after every frame keeps the same level.

#include <cstdint>

namespace engine {
class Runtime;
}

namespace app {

class LevelStay {
public:
    // Holds the count the settings have now; does nothing when `isOn` is false.
    LevelStay(engine::Runtime& runtime, bool isOn);

    // After each frame: a count NEXT raised is put back.
    void AfterFrame();

private:
    engine::Runtime* runtime;
    bool isOn;
    int32_t count = 0;
};

}  // namespace app
