/*
 * Derives world poses by walking up the parent chain, and turns world values passed to the setters
 * back into local ones, the only ones stored. Each write ends in a fresh stamp, which is how
 * watchers notice it. SetParent keeps the two sides of a link, the child's parent pointer and the
 * parent's child list, in step by detaching before it attaches.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

glm::vec3 Transform::Position() const {
    return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition;
}

glm::quat Transform::Rotation() const {
    return parent != nullptr ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

glm::vec3 Transform::LossyScale() const {
    return parent != nullptr ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
    localPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    Touch();
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left; the other
    // order would give a different rotation.
    localRotation = parent != nullptr ? glm::normalize(glm::inverse(parent->Rotation()) * rotation)
                                      : glm::normalize(rotation);
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, so the local position is not
    // affected by this object's own scale or rotation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - Position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f)
        return;
    SetRotation(LookRotation(direction, up));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this object, so a transform counts as a child of itself.
    for (const Transform* step = this; step != nullptr; step = step->parent) {
        if (step == &ancestor)
            return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* step = this;
    while (step->parent != nullptr)
        step = step->parent;
    return *step;
}

size_t Transform::SiblingIndex() const {
    if (parent == nullptr)
        return 0;
    const auto& siblings = parent->children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Local values are left alone, so the world pose may jump; SetParent restores it when asked.
void Transform::DetachFromParent() {
    if (parent == nullptr)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
    Touch();
}

bool Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent)
        return true;
    // This also catches newParent being this object. A cycle would make every walk up the chain
    // endless.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + owner.Name() + "' under '" + newParent->GetGameObject().Name() +
                   "': it is inside its own hierarchy");
        return false;
    }
    // World values and activity must be read before the link changes, as they depend on the old
    // chain.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = owner.ActiveInHierarchy();
    DetachFromParent();
    parent = newParent;
    if (parent != nullptr)
        parent->children.push_back(this);
    // Even without a new local pose the chain above is another one now.
    Touch();
    // The setters convert through the new parent, so they must run after it is linked. Without
    // keepWorldPose the local values stay and are read relative to the new parent.
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. On an axis where the
        // parent's scale is almost zero, the world value is used undivided.
        auto divide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    owner.OnHierarchyActivityMayHaveChanged(wasActive);
    return true;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: for "Arm/Hand", a second
        // "Arm" is not tried when the first has no "Hand".
        for (const Transform* child : current->children) {
            if (child->owner.Name() == segment) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // The walk ends on this object only when the path was empty, which counts as not found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

}  // namespace engine
