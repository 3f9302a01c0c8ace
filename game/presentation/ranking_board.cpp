/*
 * Builds the ranking as marked-up text, numbering the racers in the order given, and turns a
 * finishing place into its ordinal. RankingText asks BodyColorTag for the colour of every racer
 * but the player, and nothing is kept between calls.
 */
#include "game/presentation/ranking_board.h"

#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"

namespace game {
namespace {

constexpr std::string_view kColorProperty = "_Color";

}  // namespace

std::string RankingBoard::RankingText(const std::vector<engine::Handle<BaseCharacter>>& ranking) {
    std::string text;
    int32_t place = 0;
    for (const auto& character : ranking) {
        if (!character)
            continue;
        ++place;
        const std::string number = std::to_string(place) + ". ";
        // Compares the exact component type name, so a type with a name of its own would be
        // coloured by its body instead.
        if (character->TypeName() == Player::StaticTypeName) {
            text += PlayerColorTag + number + character->CharacterName() + "</color>\n";
            continue;
        }
        const std::string tag = BodyColorTag(*character);
        // An empty tag also drops the closing markup, which would otherwise stand in the line
        // unmatched.
        if (tag.empty())
            text += number + character->CharacterName() + "\n";
        else
            text += number + tag + character->CharacterName() + "</color>\n";
    }
    return text;
}

std::string RankingBoard::BodyColorTag(const BaseCharacter& racer) {
    const auto& renderers = racer.MeshMaterials();
    // Both lists are tested before front() is called, which is undefined on an empty vector.
    if (renderers.empty() || renderers.front().DefaultMaterials().empty())
        return {};
    const engine::Material* body = renderers.front().DefaultMaterials().front().get();
    if (body == nullptr || !body->HasProperty(kColorProperty))
        return {};
    // Clamping keeps each channel within 0 to 255, so it prints as exactly two hex digits: 0.5
    // becomes 127.5, rounds to 128 and prints as 80.
    const glm::vec4 color = glm::clamp(body->GetColor(kColorProperty), 0.0f, 1.0f);
    const auto channel = [](float value) { return static_cast<unsigned>(std::lround(value * 255.0f)); };
    char tag[32];
    std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X>", channel(color.x), channel(color.y), channel(color.z));
    return tag;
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
