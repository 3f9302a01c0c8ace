#pragma once
// Writes live objects back as the JSON of a scene file, through each component's Reflect list.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace engine::detail {

// The trees being written: references into them become paths; references elsewhere are left out, or,
// when `externals` is set (the JSON round-trip clone kept for the benchmark), become "$ext:n" entries.
struct WriteScope {
    const std::vector<GameObject*>* tops = nullptr;
    std::vector<Object*>* externals = nullptr;
};

nlohmann::json WriteObjectTree(GameObject& object, const WriteScope& scope);

}  // namespace engine::detail
