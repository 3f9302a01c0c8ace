#pragma once
// How the screen above the race hears it and answers it: the race manager and the level sequence tell
// what happens through their own signals (GameManager's and LevelManager's On...Event), and each
// manager made is handed to the connectors the screen added when its components were registered (see
// connector_list.h). The level change asks the screen for its fades, which it waits for.

#include "engine/tween/tween.h"
#include "engine/tween/tween_ease.h"

namespace game {

class GameManager;
class LevelManager;

struct FlowAnswers {
    // Fades the whole screen to opaque (`toOpaque`) or to clear over `duration` seconds; the level change
    // waits for the tween's end. Unanswered, or with nothing to fade, the change goes on at once.
    engine::Tween (*fadeScreen)(bool toOpaque, float duration, engine::TweenEase ease) = nullptr;
};

class FlowLinks {
public:
    using GameManagerConnector = void (*)(GameManager& race);
    using LevelManagerConnector = void (*)(LevelManager& levels);
    // Adding the same connector again changes nothing. Safe from several threads.
    static void AddConnector(GameManagerConnector connector);
    static void AddConnector(LevelManagerConnector connector);
    // Runs every connector on a manager being made.
    static void Connect(GameManager& race);
    static void Connect(LevelManager& levels);

    // Only the entries set replace the ones already there.
    static void Answer(const FlowAnswers& answers);
    static FlowAnswers Answers();
};

}  // namespace game
