/*
 * Maps a touched object to its racer by tag, asking the race first for the player.
 */
#include "game/racers/racer_of.h"

#include "engine/core/game_object.h"
#include "game/racers/ai.h"
#include "game/racers/player.h"
#include "game/racers/racer_links.h"

namespace game {

BaseCharacter* RacerOf(engine::GameObject& object) {
    if (object.CompareTag("AI"))
        return object.GetComponent<AI>();
    if (object.CompareTag("Player")) {
        // Once an answer is registered its result stands, even null.
        if (const auto player = RacerLinks::Answers().player)
            return player();
        return object.GetComponent<Player>();
    }
    return nullptr;
}

}  // namespace game
