#pragma once
// The win rates a level is meant to give each bot, for the balance report: on the level's root object,
//   {"type": "BalanceTargets", "careful": [0.4, 0.7], "reckless": [0, 0.1], "idle": [0, 0]}
// Each band is [least, most], win rates from 0 to 1; a bot left out has no target. Nothing in the race
// reads it.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace tools {

class BalanceTargets : public engine::Component {
    ENGINE_COMPONENT("BalanceTargets")
public:
    // A band with least above most (the default) is no target.
    static constexpr glm::vec2 kNoTarget{1.0f, 0.0f};

    glm::vec2 careful = kNoTarget;
    glm::vec2 reckless = kNoTarget;
    glm::vec2 idle = kNoTarget;
    glm::vec2 timid = kNoTarget;

    void Reflect(engine::FieldVisitor& visitor) override;

    // The band of the bot of that name; kNoTarget for a bot without one.
    glm::vec2 BandOf(std::string_view bot) const;
};

}  // namespace tools
