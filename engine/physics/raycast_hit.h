#pragma once
// What a ray or sphere cast found: the nearest collider it met.

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Handle<Collider> collider;
    // Where the ray or the cast sphere touched the collider's surface (world, m).
    glm::vec3 point{0.0f};
    // Surface normal there, pointing out of the collider (unit length).
    glm::vec3 normal{0.0f};
    // How far the ray, or the sphere's centre, travelled to the touch (m).
    float distance = 0.0f;

    // The hit collider's object, or null when it has been destroyed since.
    GameObject* Object() const;
};

}  // namespace engine
