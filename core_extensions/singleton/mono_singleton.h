#pragma once
// Base of the scene-wide managers: `class GameManager : public MonoSingleton<GameManager>`. Instance()
// hands out the one T in use, finding it in the loaded scene or creating it on first access.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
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
        // The remembered T counts only in the current runtime's scene: two runtimes have a T each.
        if (instance && &instance->GetScene() == &scene)
            return instance.Get();
        instance.Reset(scene.FindFirst<T>());
        if (!instance) {
            engine::GameObject& created = scene.CreateObject("T");
            instance.Reset(created.AddComponent<T>());
        }
        return instance.Get();
    }

protected:
    MonoSingleton() = default;

    // One per T and thread (a runtime runs on the thread that made it, and races on other threads have
    // their own T); reads false once its component is destroyed.
    static inline thread_local engine::Handle<T> instance;
};

}  // namespace CoreExtensions
