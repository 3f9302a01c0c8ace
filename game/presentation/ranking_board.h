#pragma once
// The texts of the ranking board and of the places on the win and lose panels, built from scratch on
// every call.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class BaseCharacter;

class RankingBoard {
public:
    // One line per racer, "{place}. {name}\n", leader first; the player's whole line wrapped in red
    // colour markup. Racers no longer present are skipped without taking a place.
    static std::string RankingText(const std::vector<engine::Handle<BaseCharacter>>& ranking);
    // 1 gives "1st", 2 "2nd", 3 "3rd"; every other value "{n}th" (11th, 21th, 0th).
    static std::string OrderText(int32_t order);
    // The player's line colour in the ranking.
    static constexpr const char* PlayerColorTag = "<color=#FF0000>";
};

}  // namespace game
