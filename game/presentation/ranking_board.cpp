#include "game/presentation/ranking_board.h"

#include "game/racers/base_character.h"
#include "game/racers/player.h"

namespace game {

std::string RankingBoard::RankingText(const std::vector<engine::Handle<BaseCharacter>>& ranking) {
    std::string text;
    int32_t place = 0;
    for (const auto& character : ranking) {
        if (!character)
            continue;
        ++place;
        const std::string line = std::to_string(place) + ". " + character->CharacterName();
        if (character->TypeName() == Player::StaticTypeName)
            text += PlayerColorTag + line + "</color>\n";
        else
            text += line + "\n";
    }
    return text;
}

std::string RankingBoard::OrderText(int32_t order) {
    switch (order) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return std::to_string(order) + "th";
    }
}

}  // namespace game
