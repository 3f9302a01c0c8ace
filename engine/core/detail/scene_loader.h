#pragma once
// Loads the objects of one scene file document into the scene, expanding the template files it includes.
// A bad document fails whole: one error line naming the file, the object path and the problem, and
// nothing of it stays in the scene.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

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
    // The tree is walked with a stack of its own, never by recursion, so a deep hierarchy cannot run the
    // program out of stack; deeper than kMaxSceneDepth is refused.
    std::optional<std::vector<GameObject*>> Load(const nlohmann::json& document, Transform* parent,
                                                 const RootPose* pose = nullptr);

private:
    struct FileContext {
        std::string sourceName;
        FileTops tops;
    };
    // One step of an object's path in its file ("Racer" or "#2"), linked to its parent's step: each path is
    // made from its parent's once, and its text only for an error line.
    struct PathStep {
        int32_t parent;  // kNoPath for a top-level object
        std::string segment;
    };
    static constexpr int32_t kNoPath = -1;
    struct PendingComponent {
        Component* component;
        const nlohmann::json* node;
        int32_t objectPath;
        FileContext* file;
    };
    struct PendingActivity {
        GameObject* object;
        bool isActive;
    };
    // Work of the walk. Creating an entry pushes its children; an instance also pushes the step that
    // applies its own keys once its template's tree is done.
    enum class TaskKind : int32_t { Create = 0, FinishInstance = 1 };
    struct Task {
        TaskKind kind;
        const nlohmann::json* node;
        Transform* parent;
        int32_t path;            // Create: the parent's path; FinishInstance: the instance's own
        size_t index;            // among its siblings
        size_t depth;            // 1 for a top-level object
        FileContext* file;       // the file the entry is in (for an instance, the including file)
        bool isTop;              // a top-level object of the document being loaded
        size_t instanceTask;     // the FinishInstance waiting for this entry's root object, or kNoTask
        FileContext* innerFile;  // FinishInstance: the template file's context
        GameObject* root;        // FinishInstance: the template's root, once created
    };
    static constexpr size_t kNoTask = static_cast<size_t>(-1);

    const nlohmann::json& ObjectList(const nlohmann::json& document) const;
    // The document itself, or a copy with its parameters filled in and the instance's overrides merged.
    const nlohmann::json& Prepared(const nlohmann::json& document, const nlohmann::json* instance);
    void RunNextTask(std::vector<GameObject*>& tops);
    void CreateObject(const Task& task, std::vector<GameObject*>& tops);
    void BeginInstance(const Task& task);
    void FinishInstance(const Task& task, std::vector<GameObject*>& tops);
    void AddComponents(const nlohmann::json& components, GameObject& object);
    void ApplyObjectKeys(const nlohmann::json& node, GameObject& object, bool isInstance);
    void ReadFields(const PendingComponent& pending);
    int32_t ReadLayer(const nlohmann::json& value) const;
    int32_t AddPath(int32_t parent, std::string segment);
    std::string PathText(int32_t step) const;
    void CheckDepth(const Task& task);
    // The root object an entry made: recorded for a waiting instance and for the document's tops.
    void Placed(const Task& task, GameObject& root, std::vector<GameObject*>& tops);

    Runtime& runtime;
    std::deque<FileContext> files;  // stable addresses: pending components point at their file
    // Templates changed for one instance; stable addresses, as pending components point into them.
    std::deque<nlohmann::json> ownedDocuments;
    FileContext* currentFile = nullptr;
    std::vector<std::string> templateStack;
    const std::vector<Object*>* externals = nullptr;
    std::vector<GameObject*> created;
    std::vector<PendingComponent> pendingComponents;
    std::vector<PendingActivity> pendingActivity;
    std::vector<PathStep> paths;
    std::vector<Task> tasks;
    int32_t currentObject = kNoPath;
    std::string currentComponent;
};

}  // namespace engine::detail
