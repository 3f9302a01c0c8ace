#pragma once
// Reads one component's fields from its node of a scene file, through the component's Reflect list.

#include <filesystem>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/detail/scene_paths.h"

namespace engine {
class Component;
}

namespace engine::detail {

// What reference texts resolve against.
struct ReferenceScope {
    const FileTops* tops = nullptr;
    const ComponentRegistry* registry = nullptr;
    // Exact targets named "$ext:n"; only the JSON round-trip clone kept for the benchmark sets it.
    const std::vector<Object*>* externals = nullptr;
    // Template references must stay inside this folder.
    const std::filesystem::path* assetsDirectory = nullptr;
};

// Fills `component` from `node`; throws SceneLoadError on the first problem (a field of the wrong kind, a
// broken reference, a key the component does not list).
void ReadComponentFields(Component& component, const nlohmann::json& node, const ReferenceScope& scope);

}  // namespace engine::detail
