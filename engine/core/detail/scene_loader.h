#pragma once
// Loads the objects of one scene file document into the scene, expanding the template files it includes.
// A bad document fails whole: one error line naming the file, the object path and the problem, and
// nothing of it stays in the scene.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/detail/scene_paths.h"

namespace engine {
class Component;
class Runtime;
class Transform;
}  // namespace engine

namespace engine::detail {

// A world pose given to the single top-level object before any of its components is created.
struct RootPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A template file's path relative to the assets folder, normalised ("levels/./a.json" is
// "levels/a.json"); nullopt with `problem` when it is empty, absolute or leaves the folder.
std::optional<std::string> TemplateFilePath(std::string_view file, std::string& problem);

class SceneLoader {
public:
    SceneLoader(Runtime& runtime, std::string sourceName);

    // The document is this template file (relative to the assets folder): it must hold exactly one
    // top-level object, and including itself again is a cycle.
    void SetTemplateFile(std::string file) { templateStack.push_back(std::move(file)); }
    // Exact targets named "$ext:n" (the JSON round-trip clone kept for the benchmark only).
    void SetExternals(const std::vector<Object*>* targets) { externals = targets; }

    // The document's top-level objects under `parent` (or as roots), or nullopt after the error line.
    std::optional<std::vector<GameObject*>> Load(const nlohmann::json& document, Transform* parent,
                                                 const RootPose* pose = nullptr);

private:
    struct FileContext {
        std::string sourceName;
        FileTops tops;
    };
    struct PendingComponent {
        Component* component;
        const nlohmann::json* node;
        std::string objectPath;
        FileContext* file;
    };
    struct PendingActivity {
        GameObject* object;
        bool isActive;
    };

    const nlohmann::json& ObjectList(const nlohmann::json& document) const;
    GameObject& CreateEntry(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                            size_t index);
    GameObject& CreateObject(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                             size_t index);
    GameObject& CreateInstance(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                               size_t index);
    void AddComponents(const nlohmann::json& components, GameObject& object);
    void ApplyObjectKeys(const nlohmann::json& node, GameObject& object, bool isInstance);
    void ReadFields(const PendingComponent& pending);
    int32_t ReadLayer(const nlohmann::json& value) const;

    Runtime& runtime;
    std::deque<FileContext> files;  // stable addresses: pending components point at their file
    FileContext* currentFile = nullptr;
    std::vector<std::string> templateStack;
    const std::vector<Object*>* externals = nullptr;
    std::vector<GameObject*> created;
    std::vector<PendingComponent> pendingComponents;
    std::vector<PendingActivity> pendingActivity;
    std::string currentObject;
    std::string currentComponent;
};

}  // namespace engine::detail
