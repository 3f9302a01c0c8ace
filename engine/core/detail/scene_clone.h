#pragma once
// The in-memory copy of a live object tree (Runtime::Clone, SceneFile::Clone).

#include "engine/core/detail/scene_loader.h"

namespace engine::detail {

// A fresh copy of `source` under `parent` (or as a root), at `pose` (world) when given. Names, tags,
// layers, active flags, local poses, disabled components and every Reflect field are copied exactly;
// references into the copied tree point at the copies, references elsewhere stay. Null after one error
// line when a component type is not in the registry; nothing of the copy stays then.
GameObject* CloneObject(Runtime& runtime, GameObject& source, Transform* parent, const RootPose* pose);

}  // namespace engine::detail
