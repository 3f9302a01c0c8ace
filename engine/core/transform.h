#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. World values are
// derived from the parent chain on demand, so re-parenting and moving a parent never leave stale data.
// Every change is stamped, so a system that mirrors world poses (physics) can tell what moved since it
// last looked without recomputing every pose.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    GameObject& GetGameObject() const { return owner; }

    // Local pose, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition = position;
        Touch();
    }
    void SetLocalRotation(const glm::quat& rotation) {
        localRotation = glm::normalize(rotation);
        Touch();
    }
    void SetLocalScale(const glm::vec3& scale) {
        localScale = scale;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuaternion(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation = QuaternionFromEuler(degrees);
        Touch();
    }

    // World pose.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Product of the scales up the chain (exact without rotated, non-uniform parents).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return EulerFromQuaternion(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const { return Rotation() * kForward; }
    glm::vec3 Right() const { return Rotation() * kRight; }
    glm::vec3 Up() const { return Rotation() * kUp; }

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns so that forward points at `target`, up kept towards `up`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = kUp);

    // Hierarchy. Re-parenting keeps the world pose unless told otherwise; a parent inside this
    // object's own subtree is refused with an error line.
    Transform* Parent() const { return parent; }
    bool SetParent(Transform* newParent, bool keepWorldPose = true);
    const std::vector<Transform*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Transform* Child(size_t index) const { return index < children.size() ? children[index] : nullptr; }
    // Child whose name matches, searched by a path like "Arm/Hand"; null when missing.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Change stamps. Every change of a local pose or of the parent takes a fresh stamp from one counter
    // that only grows; the world version is the newest stamp up the chain, so it changes whenever this
    // object's world pose may have changed (its own move, a re-parent, any ancestor's move) and never
    // comes back to a value it had. Setting a value equal to the old one still counts as a change.
    uint64_t WorldVersion() const {
        uint64_t newest = version;
        for (const Transform* above = parent; above != nullptr; above = above->parent)
            newest = newest > above->version ? newest : above->version;
        return newest;
    }
    // The newest stamp handed out to any transform: while it stays the same, no transform has changed.
    // The counter is shared by every runtime in the process; a change elsewhere only makes a watcher
    // look again and find nothing of its own.
    static uint64_t LatestVersion() { return latestVersion.load(std::memory_order_relaxed); }
    // For a system that writes many transforms at once (the physics world's write-back): `count` fresh
    // stamps taken in one go, the first returned and the rest following it, for one write each in that
    // order. A transform written with one changes its world version as any other write does.
    static uint64_t NewStamps(uint64_t count) {
        return latestVersion.fetch_add(count, std::memory_order_relaxed) + 1;
    }
    void SetLocalPosition(const glm::vec3& position, uint64_t stamp) {
        localPosition = position;
        TakeStamp(stamp);
    }
    void SetLocalRotation(const glm::quat& rotation, uint64_t stamp) {
        localRotation = glm::normalize(rotation);
        TakeStamp(stamp);
    }

private:
    friend class Scene;
    void DetachFromParent();
    void Touch() { version = NewStamps(1); }
    // A stamp taken earlier never moves the version back.
    void TakeStamp(uint64_t stamp) { version = stamp > version ? stamp : version; }

    static inline std::atomic<uint64_t> latestVersion{0};

    GameObject& owner;
    // Side by side, as a watcher of world versions reads them for every object it mirrors.
    uint64_t version = 0;
    Transform* parent = nullptr;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    std::vector<Transform*> children;
};

}  // namespace engine
