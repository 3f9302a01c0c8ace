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
    // colour markup, and every other racer's name in its body's colour, so a line can be matched to a
    // figure on the track (a racer without a coloured body keeps a plain name). Racers no longer present
    // are skipped without taking a place.
    static std::string RankingText(const std::vector<engine::Handle<BaseCharacter>>& ranking);
    // 1 gives "1st", 2 "2nd", 3 "3rd"; every other value "{n}th" (11th, 21th, 0th).
    static std::string OrderText(int32_t order);
    // The colour markup of a racer's body colour ("<color=#RRGGBB>"), or empty when its first renderer
    // has no material with a colour.
    static std::string BodyColorTag(const BaseCharacter& racer);
    // The player's line colour in the ranking.
    static constexpr const char* PlayerColorTag = "<color=#FF0000>";
};

}  // namespace game
