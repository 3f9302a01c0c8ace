#pragma once
// The former way of cloning, kept only so the benchmark can compare it with the in-memory copy: the tree
// is written as a scene file document and loaded back with full validation, outside references going
// through a side table of exact targets. Nothing else should call it.

namespace engine {
class GameObject;
class Runtime;
class Transform;
}  // namespace engine

namespace engine::detail {

GameObject* CloneThroughJson(Runtime& runtime, GameObject& source, Transform* parent = nullptr);

}  // namespace engine::detail
