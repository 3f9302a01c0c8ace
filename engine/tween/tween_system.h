#pragma once
// Runs every tween of the game. Tweens belong to this system, not to their targets: it advances them in
// the frame-update phase (after per-frame calls and routines) on scaled frame time, so time scale 0
// freezes them, callbacks included. Add it once: `runtime.AddSystem<TweenSystem>()`.
//
// Rules worth knowing:
// - A tween takes its start value when it is created, and first advances in the next tween update: the
//   same frame when created in a per-frame call or routine, the next frame when created in a late call
//   or inside another tween's callback.
// - A tween with a target ends quietly (no callback, no write) once the target is destroyed.
// - KillTweensOf matches the target exactly: the tweens of an object's transform are not the object's.
// - A scene reload or shutdown kills every tween, plain float tweens too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/spare_records.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/tween/detail/tween_apply.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;

    // Turns the transform to a world rotation along the shortest way; ends exactly at `rotation`.
    // `duration` (s); zero or less completes on the first update.
    Tween Rotation(Transform& target, const glm::quat& rotation, float duration);
    // Scales the transform's local scale to `scale`.
    Tween Scale(Transform& target, const glm::vec3& scale, float duration);
    // Runs from `from` to `to`, calling `onValue` with each value; with no target it is only stopped by
    // Kill, KillAll or a scene reload.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // The same, tied to `target`: killed by KillTweensOf(target) and ended quietly once it is destroyed.
    Tween Float(Object& target, float from, float to, float duration, std::function<void(float)> onValue);
    // Any float property of `target` (an image's alpha, a material value): starts from `getter()` now and
    // writes each value through `setter`. Both are called only while `target` is present.
    Tween Value(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration);

    // Kills every running tween whose target is `target`, without completing them; returns how many.
    int32_t KillTweensOf(const Object& target);
    void KillAll();
    size_t RunningCount() const;

    void OnFrameUpdate(float deltaTime) override;
    void OnSceneCleared() override;

private:
    Tween Start(Object* target, float duration, detail::TweenApply apply);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenRecord>> tweens;
    // Records of ended tweens that nothing else holds any more, kept to be used again: a tween started in
    // the race (a grass patch shrinking, the watcher turning) then costs no heap allocation. Room for every
    // tween a level runs at once (a grass patch shrinks all its tufts at each contact), all made with the
    // system, so that the first tweens of a race do not allocate either (sizes in the constructor, where a
    // record's type is complete).
    SpareRecords<detail::TweenRecord> spareRecords;
    bool isUpdating = false;
};

// Shorthands on the current runtime's TweenSystem. Without one they log one error line and return an
// empty handle (KillTweensOf returns 0).
Tween TweenRotation(Transform& target, const glm::quat& rotation, float duration);
Tween TweenScale(Transform& target, const glm::vec3& scale, float duration);
Tween TweenScale(Transform& target, float uniformScale, float duration);
Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue);
Tween TweenFloat(Object& target, float from, float to, float duration, std::function<void(float)> onValue);
Tween TweenValue(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
int32_t KillTweensOf(const Object& target);

}  // namespace engine
