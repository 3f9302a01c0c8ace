#pragma once
// The racer a contact or a ray reached, judged by the object's tag as racers and the watcher judge what
// they touch: the computer's racer on an "AI" object (null when it has none); for anything tagged
// "Player", the race's player racer (racer_links.h), whichever object carries the tag, or the object's own
// player racer when no race answers; null on anything else.

namespace engine {
class GameObject;
}

namespace game {

class BaseCharacter;

BaseCharacter* RacerOf(engine::GameObject& object);

}  // namespace game
