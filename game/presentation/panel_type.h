#pragma once
// The panel and fade kinds that the flow, the racers and the watcher ask the UI manager for.

#include <cstdint>

namespace game {

enum class PanelType : int32_t {
    None = 0,  // matches only panels typed None
    All = 1,   // in ShowPanel and HidePanel: every panel
    TapToPlay = 2,
    Gameplay = 3,
    Win = 4,
    Lose = 5,
    Tutorial = 6,
    BreakStone = 7,
};

enum class FadeType : int32_t {
    In = 0,   // to fully opaque
    Out = 1,  // to fully transparent
};

}  // namespace game
