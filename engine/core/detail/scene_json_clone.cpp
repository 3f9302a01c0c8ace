/*
 * Copies an object tree by writing it as a JSON document in memory and loading that under
 * `parent`.
 */
#include "engine/core/detail/scene_json_clone.h"

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_loader.h"
#include "engine/core/detail/scene_writer.h"
#include "engine/core/game_object.h"

namespace engine::detail {

GameObject* CloneThroughJson(Runtime& runtime, GameObject& source, Transform* parent) {
    if (!source.IsAlive())
        return nullptr;
    // Shared by the writing scope and the loader, which keeps only its address, so it must live
    // until Load returns.
    std::vector<Object*> externals;
    const std::vector<GameObject*> tops = {&source};
    const WriteScope scope{&tops, &externals};
    nlohmann::json document = {{"objects", nlohmann::json::array({WriteObjectTree(source, scope)})}};
    SceneLoader loader(runtime, "clone of '" + source.Path() + "'");
    loader.SetExternals(&externals);
    const auto roots = loader.Load(document, parent);
    return roots && !roots->empty() ? roots->front() : nullptr;
}

}  // namespace engine::detail
