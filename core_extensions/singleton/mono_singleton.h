#pragma once
// Base of the scene-wide managers: `class GameManager : public MonoSingleton<GameManager>`. Instance()
// hands out the one T in use, finding it in the loaded scene or creating it on first access.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_cache.h"
#include "engine/core/scene.h"

namespace CoreExtensions {

template <class T>
class MonoSingleton : public engine::Component {
public:
    // The T in use. A remembered T that is still alive is returned as is; otherwise the first active T
    // of the loaded scene is taken, and when there is none a new object named "T" gets one. Nothing
    // keeps that object across scene loads, so after a reload the next call picks up the new scene's T.
    // Needs a running engine::Runtime.
    static T* Instance() {
        engine::Scene& scene = engine::Runtime::Current().GetScene();
        // Kept by the runtime: two runtimes, on one thread or on several, have a T each.
        if (T* kept = engine::RuntimeCache<T, MonoSingleton>::Get())
            return kept;
        T* found = scene.FindFirst<T>();
        if (found == nullptr) {
            engine::GameObject& created = scene.CreateObject("T");
            found = created.AddComponent<T>();
        }
        engine::RuntimeCache<T, MonoSingleton>::Set(found);
        return found;
    }

protected:
    MonoSingleton() = default;
};

}  // namespace CoreExtensions
