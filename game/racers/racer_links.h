#pragma once
// How the layers above the racers hear them and answer them. A racer tells the race what happens through
// its own signals (BaseCharacter's On...Event); the race manager and the screen sit above the racers and
// cannot be named here, so each of them adds a connector once, when its components are registered, and
// every racer made afterwards is handed to the connectors as it is made. The few things a racer asks of
// the race around it (where the finish is, which way the camera looks) are answered the same way.
//
// Connectors (connector_list.h) and answers are code, the same for every runtime: what they reach is looked
// up in the current runtime when they run. Unanswered, a racer does without (no finish to head for, no camera
// to face, the name it has).

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core_extensions/people/gender.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BaseCharacter;
class Pushable;

struct RacerAnswers {
    // The race's own player racer: what anything tagged "Player" stands for (racer_of.h).
    BaseCharacter* (*player)() = nullptr;
    // The camera's heading, which turns the joystick into a world direction.
    glm::quat (*cameraHeading)() = nullptr;
    // The camera a racer turns to face at the end of a race.
    engine::Camera* (*gameCamera)() = nullptr;
    // The current level's spawn point of the player's racer, and its finish line.
    engine::Transform* (*playerSpawnPoint)() = nullptr;
    engine::Transform* (*finishLine)() = nullptr;
    // A computer racer's name, drawn by gender.
    std::string (*nameForGender)(CoreExtensions::Gender gender) = nullptr;
    // Shrink time of touched grass (s).
    float (*grassScaleInterval)() = nullptr;
};

class RacerLinks {
public:
    using Connector = void (*)(BaseCharacter& racer);
    // Adds the listeners of one layer to each racer made from now on; adding the same connector again
    // changes nothing. Safe from several threads.
    static void AddConnector(Connector connector);
    // Runs every connector on a racer being made.
    static void Connect(BaseCharacter& racer);
    // The same for the crates racers push (their OnStruckWallEvent).
    using PushableConnector = void (*)(Pushable& crate);
    static void AddPushableConnector(PushableConnector connector);
    static void Connect(Pushable& crate);

    // The answers a layer gives: only the entries it sets replace the ones already there.
    static void Answer(const RacerAnswers& answers);
    // The answers as they stand.
    static RacerAnswers Answers();
};

}  // namespace game
