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

// Values that were changed to be written. JSON has no NaN or infinity, so a float that is not finite
// is written as the nearest finite one (NaN as 0), and a rotation that is not finite or has length 0 as
// none; the saved file then loads back, and the first such value is named for the one error line.
struct WriteReport {
    size_t changedCount = 0;
    // "object 'Rig/Arm': component 'RigidBody': field 'mass' (nan)"
    std::string firstChanged;
};

// The trees being written: references into them become paths; references elsewhere are left out, or,
// when `externals` is set (the JSON round-trip clone kept for the benchmark), become "$ext:n" entries.
struct WriteScope {
    const std::vector<GameObject*>* tops = nullptr;
    std::vector<Object*>* externals = nullptr;
    WriteReport* report = nullptr;
};

// The object and its whole subtree, walked without recursion, so a deep hierarchy cannot exhaust the
// stack.
nlohmann::json WriteObjectTree(GameObject& object, const WriteScope& scope);

}  // namespace engine::detail
