/*
 * Entry points for loading, saving and cloning object trees; the work itself is done by the
 * loader, writer and clone helpers in detail. Load gets a parsed document from the runtime and
 * passes it to LoadDocument, which also serves callers that already hold one. Failures to read or
 * parse are logged here, once, with the file's name.
 */
#include "engine/core/scene_file.h"

#include "engine/core/detail/scene_clone.h"
#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_loader.h"
#include "engine/core/detail/scene_writer.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// Goes straight to the file instead of through the runtime's SceneDocument, and hands the caller a
// document of its own.
std::optional<nlohmann::json> SceneFile::ReadDocument(const std::filesystem::path& file) {
    std::string problem;
    auto document = detail::ReadJsonFile(file, problem);
    if (!document)
        Log::Error(file.string() + ": " + problem);
    return document;
}

std::optional<std::vector<GameObject*>> SceneFile::Load(Runtime& runtime, const std::filesystem::path& file,
                                                        Transform* parent) {
    // Parsed once per runtime: a level change reloads the same scene file every race.
    std::string problem;
    const nlohmann::json* document = runtime.SceneDocument(file, &problem);
    if (document == nullptr) {
        Log::Error(file.string() + ": " + problem);
        return std::nullopt;
    }
    return LoadDocument(runtime, *document, file.string(), parent);
}

std::optional<std::vector<GameObject*>> SceneFile::LoadDocument(Runtime& runtime,
                                                                const nlohmann::json& document,
                                                                const std::string& sourceName,
                                                                Transform* parent) {
    detail::SceneLoader loader(runtime, sourceName);
    return loader.Load(document, parent);
}

nlohmann::json SceneFile::Save(const std::vector<GameObject*>& roots) {
    // One report is shared by all roots through the scope, so the whole save gives at most one
    // error line.
    detail::WriteReport report;
    const detail::WriteScope scope{&roots, nullptr, &report};
    // Made an array explicitly so that saving no roots still writes an empty list; a default json
    // value would be null.
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : roots)
        objects.push_back(detail::WriteObjectTree(*root, scope));
    if (report.changedCount > 0) {
        Log::Error("Saving the scene: " + std::to_string(report.changedCount) + " value" +
                   (report.changedCount == 1 ? " was" : "s were") +
                   " not finite and written as the nearest finite value (NaN as 0, a broken rotation as "
                   "none); the first: " +
                   report.firstChanged);
    }
    // The inner braces form a key and value pair, so this builds an object with one member, the
    // shape scene files have at top level.
    return {{"objects", std::move(objects)}};
}

GameObject* SceneFile::Clone(Runtime& runtime, GameObject& source, Transform* parent) {
    // A null pose means no world placement was asked for; the overload below passes one.
    return detail::CloneObject(runtime, source, parent, nullptr);
}

GameObject* SceneFile::Clone(Runtime& runtime, GameObject& source, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent) {
    const detail::RootPose pose{position, rotation};
    // The pose is a local passed by address, so it is only valid during this call.
    return detail::CloneObject(runtime, source, parent, &pose);
}

}  // namespace engine
