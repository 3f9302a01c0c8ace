/*
 * Sets the active state, position, rotation and scale of scene objects through their transforms.
 * Each overload for a component fetches its scene object and calls the matching overload for scene
 * objects, so the actual write is coded once per operation. The forms with optional components
 * read the current value, pass it through WithGiven and write the result back in the same space.
 * No state is kept here between calls.
 */
#include "core_extensions/extensions/transform_extensions.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace CoreExtensions {
namespace {

using OptionalFloat = TransformExtensions::OptionalFloat;

// Works on its own copy of the value and returns it: (1, 2, 3) with only y given as 5 becomes (1,
// 5, 3).
glm::vec3 WithGiven(glm::vec3 value, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    // Tests whether a number was given, not whether it is nonzero, so an explicit 0 does overwrite
    // the component.
    if (x)
        value.x = *x;
    if (y)
        value.y = *y;
    if (z)
        value.z = *z;
    return value;
}

}  // namespace

void TransformExtensions::Show(engine::Component& component) {
    // Activates the whole scene object, not just this component.
    Show(component.GetGameObject());
}
void TransformExtensions::Show(engine::GameObject& gameObj) {
    gameObj.SetActive(true);
}
void TransformExtensions::Hide(engine::Component& component) {
    // Deactivates the whole scene object, so the other components on it are affected too.
    Hide(component.GetGameObject());
}
void TransformExtensions::Hide(engine::GameObject& gameObj) {
    gameObj.SetActive(false);
}

void TransformExtensions::SetLocalPosition(engine::GameObject& go, const glm::vec3& newLocalPosition) {
    go.GetTransform().SetLocalPosition(newLocalPosition);
}
void TransformExtensions::SetLocalPosition(engine::Component& cp, const glm::vec3& newLocalPosition) {
    SetLocalPosition(cp.GetGameObject(), newLocalPosition);
}
void TransformExtensions::SetLocalPosition(engine::GameObject& go, OptionalFloat x, OptionalFloat y,
                                           OptionalFloat z) {
    engine::Transform& transform = go.GetTransform();
    // Getter and setter must name the same space; reading Position() here would write world
    // numbers as local ones. With no component given, the setter still runs, with the value just
    // read.
    transform.SetLocalPosition(WithGiven(transform.LocalPosition(), x, y, z));
}
void TransformExtensions::SetLocalPosition(engine::Component& cp, OptionalFloat x, OptionalFloat y,
                                           OptionalFloat z) {
    SetLocalPosition(cp.GetGameObject(), x, y, z);
}

void TransformExtensions::SetPosition(engine::GameObject& go, const glm::vec3& newPosition) {
    go.GetTransform().SetPosition(newPosition);
}
void TransformExtensions::SetPosition(engine::Component& cp, const glm::vec3& newPosition) {
    SetPosition(cp.GetGameObject(), newPosition);
}
void TransformExtensions::SetPosition(engine::GameObject& go, OptionalFloat x, OptionalFloat y,
                                      OptionalFloat z) {
    engine::Transform& transform = go.GetTransform();
    // World-space counterpart of the local form: components left out keep their current world
    // value, not their local one.
    transform.SetPosition(WithGiven(transform.Position(), x, y, z));
}
void TransformExtensions::SetPosition(engine::Component& cp, OptionalFloat x, OptionalFloat y,
                                      OptionalFloat z) {
    SetPosition(cp.GetGameObject(), x, y, z);
}

void TransformExtensions::SetLocalRotation(engine::GameObject& go, const glm::quat& newLocalRotation) {
    go.GetTransform().SetLocalRotation(newLocalRotation);
}
void TransformExtensions::SetLocalRotation(engine::Component& cp, const glm::quat& newLocalRotation) {
    SetLocalRotation(cp.GetGameObject(), newLocalRotation);
}
void TransformExtensions::SetLocalRotation(engine::GameObject& go, const glm::vec3& newLocalRotation) {
    // The angles become a quaternion first, so this ends in the same transform setter as the
    // quaternion overload.
    go.GetTransform().SetLocalRotation(engine::QuaternionFromEuler(newLocalRotation));
}
void TransformExtensions::SetLocalRotation(engine::Component& cp, const glm::vec3& newLocalRotation) {
    SetLocalRotation(cp.GetGameObject(), newLocalRotation);
}

void TransformExtensions::SetRotation(engine::GameObject& go, const glm::quat& newLocalRotation) {
    go.GetTransform().SetRotation(newLocalRotation);
}
void TransformExtensions::SetRotation(engine::Component& cp, const glm::quat& newLocalRotation) {
    SetRotation(cp.GetGameObject(), newLocalRotation);
}
void TransformExtensions::SetRotation(engine::GameObject& go, const glm::vec3& newLocalRotation) {
    // Uses the same conversion as the local form; only the setter differs, writing world instead
    // of local rotation.
    go.GetTransform().SetRotation(engine::QuaternionFromEuler(newLocalRotation));
}
void TransformExtensions::SetRotation(engine::Component& cp, const glm::vec3& newLocalRotation) {
    SetRotation(cp.GetGameObject(), newLocalRotation);
}

void TransformExtensions::SetEulerAngles(engine::GameObject& go, const glm::vec3& eulerAngles) {
    // Hands the angles to the transform as they are, whereas SetRotation with a vector converts
    // them to a quaternion itself.
    go.GetTransform().SetEulerAngles(eulerAngles);
}
void TransformExtensions::SetEulerAngles(engine::Component& cp, const glm::vec3& eulerAngles) {
    SetEulerAngles(cp.GetGameObject(), eulerAngles);
}
void TransformExtensions::SetEulerAngles(engine::GameObject& go, OptionalFloat x, OptionalFloat y,
                                         OptionalFloat z) {
    engine::Transform& transform = go.GetTransform();
    // Angles left out come from what the transform reports now, which may differ from the numbers
    // last set even though the rotation is the same. Setting axes one call at a time can therefore
    // end differently from setting all three at once.
    transform.SetEulerAngles(WithGiven(transform.EulerAngles(), x, y, z));
}
void TransformExtensions::SetEulerAngles(engine::Component& cp, OptionalFloat x, OptionalFloat y,
                                         OptionalFloat z) {
    SetEulerAngles(cp.GetGameObject(), x, y, z);
}

void TransformExtensions::SetLocalEulerAngles(engine::GameObject& go, const glm::vec3& eulerAngles) {
    go.GetTransform().SetLocalEulerAngles(eulerAngles);
}
void TransformExtensions::SetLocalEulerAngles(engine::Component& cp, const glm::vec3& eulerAngles) {
    SetLocalEulerAngles(cp.GetGameObject(), eulerAngles);
}
void TransformExtensions::SetLocalEulerAngles(engine::GameObject& go, OptionalFloat x, OptionalFloat y,
                                              OptionalFloat z) {
    engine::Transform& transform = go.GetTransform();
    // Reads the local angles back before merging, so the caution about reported angles in
    // SetEulerAngles applies here too.
    transform.SetLocalEulerAngles(WithGiven(transform.LocalEulerAngles(), x, y, z));
}
void TransformExtensions::SetLocalEulerAngles(engine::Component& cp, OptionalFloat x, OptionalFloat y,
                                              OptionalFloat z) {
    SetLocalEulerAngles(cp.GetGameObject(), x, y, z);
}

void TransformExtensions::SetScale(engine::GameObject& go, const glm::vec3& scale) {
    // Writes the scale relative to the parent; no world scale is set or compensated for.
    go.GetTransform().SetLocalScale(scale);
}
void TransformExtensions::SetScale(engine::Component& cp, const glm::vec3& scale) {
    SetScale(cp.GetGameObject(), scale);
}
void TransformExtensions::SetScale(engine::GameObject& go, OptionalFloat x, OptionalFloat y,
                                   OptionalFloat z) {
    engine::Transform& transform = go.GetTransform();
    // Replaces components rather than multiplying them: scale (2, 2, 2) with x given as 3 becomes
    // (3, 2, 2).
    transform.SetLocalScale(WithGiven(transform.LocalScale(), x, y, z));
}
void TransformExtensions::SetScale(engine::Component& cp, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    SetScale(cp.GetGameObject(), x, y, z);
}

}  // namespace CoreExtensions
