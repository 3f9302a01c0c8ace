#pragma once
// Adding a component only once: the existing one is returned when the object already has a live T.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace CoreExtensions {

class ComponentExtensions {
public:
    // The same as on the component's scene object.
    template <class T>
    static T* AddIfNotExists(engine::Component& cp) {
        return AddIfNotExists<T>(cp.GetGameObject());
    }

    // The object's first live T (a destroyed one does not count), or a newly added T.
    template <class T>
    static T* AddIfNotExists(engine::GameObject& gameObj) {
        if (T* existing = gameObj.GetComponent<T>())
            return existing;
        return gameObj.AddComponent<T>();
    }
};

}  // namespace CoreExtensions
