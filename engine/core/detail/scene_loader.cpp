/*
 * Builds scene objects from a JSON document in two phases. First a stack of tasks creates the
 * objects and components, expanding each template instance in place; then the component fields are
 * read, when every object a reference may name exists. BeginInstance and FinishInstance bracket a
 * template's tree, switching the current file and the template stack on the way in and back on the
 * way out. currentFile, currentObject and currentComponent follow the work so that a thrown
 * SceneLoadError can be given its place. Tasks and pending entries point into the JSON, so the
 * documents must stay alive and unchanged until Load returns.
 */
#include "engine/core/detail/scene_loader.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_reader.h"
#include "engine/core/detail/template_instance.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_file.h"

namespace engine::detail {
namespace {

using nlohmann::json;

}  // namespace

std::optional<std::string> TemplateFilePath(std::string_view file, std::string& problem) {
    const std::filesystem::path path(file);
    if (file.empty()) {
        problem = "no template file is set";
        return std::nullopt;
    }
    if (path.has_root_name() || path.has_root_directory()) {
        problem = "a template path is relative to the assets folder";
        return std::nullopt;
    }
    // Normalising first exposes hidden steps upwards: "a/../b.json" becomes "b.json" and is
    // accepted, while "a/../../b.json" becomes "../b.json" and is refused. A path like "levels/"
    // fails for having no file name.
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == "." || !normal.has_filename()) {
        problem = "the path leaves the assets folder";
        return std::nullopt;
    }
    // Forward slashes on every platform give one spelling per path, which the cycle check in
    // BeginInstance compares as text.
    return normal.generic_string();
}

SceneLoader::SceneLoader(Runtime& runtime, std::string sourceName) : runtime(runtime) {
    // The document's own context is the first entry, which Load relies on when it takes
    // files.front() for the top-level tasks.
    files.push_back({std::move(sourceName), {}});
    currentFile = &files.back();
}

std::optional<std::vector<GameObject*>> SceneLoader::Load(const json& document, Transform* parent,
                                                          const RootPose* pose) {
    Scene& scene = runtime.GetScene();
    // Both ways out of this function, success and a caught SceneLoadError, must end the deferred
    // creation begun here.
    scene.BeginDeferredCreation();
    std::vector<GameObject*> tops;
    try {
        const json& list = ObjectList(Prepared(document, nullptr));
        // Pushed last to first, so they are taken first to last: objects are made in file order, each
        // with its whole subtree before its next sibling.
        for (size_t i = list.size(); i-- > 0;) {
            // With three entries the indices go on as 2, 1, 0, and 0 is taken off first.
            tasks.push_back({TaskKind::Create, &list[i], parent, kNoPath, i, 1, &files.front(), true, kNoTask,
                             nullptr, nullptr});
        }
        while (!tasks.empty())
            RunNextTask(tops);
        // Waits for the whole walk because a field may refer to an object further down the file,
        // and because a template's root enters its file's tops only in FinishInstance.
        for (const PendingComponent& pending : pendingComponents)
            ReadFields(pending);
        // Applied in the order recorded: a template root's own "active" comes before the one on
        // its instance, so the instance's value wins.
        for (const PendingActivity& pending : pendingActivity)
            pending.object->SetActive(pending.isActive);
        // Comes after the document's own position and rotation have been applied, so the pose
        // replaces them. Only the first top-level object is moved.
        if (pose != nullptr && !tops.empty())
            tops.front()->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    } catch (const SceneLoadError& error) {
        std::string line = currentFile->sourceName + ": ";
        if (currentObject != kNoPath)
            line += "object '" + PathText(currentObject) + "': ";
        if (!currentComponent.empty())
            line += "component '" + currentComponent + "': ";
        Log::Error(line + error.problem);
        // The tasks left over belong to a load that has failed. Everything created so far is
        // discarded before deferred creation ends, and it ends with an empty list so that none of
        // it is handed over.
        tasks.clear();
        scene.Discard(created);
        scene.EndDeferredCreation({});
        return std::nullopt;
    }
    scene.EndDeferredCreation(created);
    return tops;
}

const json& SceneLoader::ObjectList(const json& document) const {
    if (!document.is_object())
        FailLoad("expected an object with \"objects\"");
    for (const auto& [key, value] : document.items()) {
        if (key != "objects")
            FailLoad("unknown key '" + key + "' at the top level");
    }
    if (!document.contains("objects") || !document["objects"].is_array())
        FailLoad("expected \"objects\" to be a list");
    const json& list = document["objects"];
    // A template is one object: its instances and Instantiate place exactly that object.
    if (!templateStack.empty() && list.size() != 1) {
        // The stack is not empty when SetTemplateFile named this document or when BeginInstance
        // has just pushed an included file, so plain scenes may hold any number of objects.
        FailLoad("a template file holds exactly one top-level object, not " + std::to_string(list.size()));
    }
    return list;
}

// The result refers either to `document` or to an entry of ownedDocuments. Tasks keep pointers
// into it, which is why the changed copy is stored in a deque: adding at its end does not move
// earlier entries.
const json& SceneLoader::Prepared(const json& document, const json* instance) {
    if (!TemplateNeedsCopy(document, instance))
        return document;
    std::string problem;
    std::optional<json> changed = TemplateForInstance(document, instance, problem);
    if (!changed)
        FailLoad(problem);
    ownedDocuments.push_back(std::move(*changed));
    return ownedDocuments.back();
}

// Returns an index, not a pointer, because the vector may move its elements as it grows.
int32_t SceneLoader::AddPath(int32_t parent, std::string segment) {
    paths.push_back({parent, std::move(segment)});
    return static_cast<int32_t>(paths.size() - 1);
}

// Follows the parent links from the object up to its top, then joins the names in reverse: Wheel,
// then Racer, gives "Racer/Wheel".
std::string SceneLoader::PathText(int32_t step) const {
    std::vector<const std::string*> segments;
    for (int32_t at = step; at != kNoPath; at = paths[static_cast<size_t>(at)].parent)
        segments.push_back(&paths[static_cast<size_t>(at)].segment);
    std::string text;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        if (!text.empty())
            text += '/';
        text += **segment;
    }
    return text;
}

void SceneLoader::CheckDepth(const Task& task) {
    if (task.depth <= kMaxSceneDepth)
        return;
    // The whole path would be thousands of names long; the top-level object it hangs from says where.
    int32_t top = task.path;
    // A task that is too deep has a parent path to start from: top-level entries have depth 1, and
    // a template's root has the depth its instance already passed with.
    while (paths[static_cast<size_t>(top)].parent != kNoPath)
        top = paths[static_cast<size_t>(top)].parent;
    currentObject = top;
    FailLoad("its hierarchy is deeper than " + std::to_string(kMaxSceneDepth) +
             " levels, the most a scene file may nest");
}

void SceneLoader::RunNextTask(std::vector<GameObject*>& tops) {
    // A copy: the task list grows below.
    const Task task = tasks.back();
    tasks.pop_back();
    // FinishInstance sets the current file itself, since it first has to close the template's
    // context.
    if (task.kind == TaskKind::FinishInstance) {
        FinishInstance(task, tops);
        return;
    }
    currentFile = task.file;
    // An entry that is no object goes to CreateObject, which refuses it with the kind it found.
    if (task.node->is_object() && task.node->contains("template")) {
        BeginInstance(task);
    } else {
        CreateObject(task, tops);
    }
}

void SceneLoader::Placed(const Task& task, GameObject& root, std::vector<GameObject*>& tops) {
    // The waiting FinishInstance lies below its root's task on the stack, so its index is still
    // valid here. When a template's root is itself an instance, the inner FinishInstance passes
    // the finished object on to the outer one in this way.
    if (task.instanceTask != kNoTask)
        tasks[task.instanceTask].root = &root;
    if (task.isTop) {
        // The name is taken as it is now, so an instance must have been renamed before this call.
        task.file->tops.push_back({root.Name(), &root});
        tops.push_back(&root);
    }
}

void SceneLoader::CreateObject(const Task& task, std::vector<GameObject*>& tops) {
    currentComponent.clear();
    // The path begins as "#2" for the third entry, so an error about the name itself can still say
    // where it is; the name replaces it further down.
    currentObject = AddPath(task.path, "#" + std::to_string(task.index));
    const json& node = *task.node;
    if (!node.is_object())
        FailLoad("expected an object, got " + JsonKindName(node));
    std::string name = "GameObject";
    if (node.contains("name")) {
        if (!node["name"].is_string())
            FailLoad("\"name\" must be a text");
        name = node["name"].get<std::string>();
    }
    CheckDepth(task);
    // Tested before creating, so the count never passes the limit. `created` covers the whole
    // load, objects from templates included.
    if (created.size() >= kMaxSceneObjects) {
        paths[static_cast<size_t>(currentObject)].segment = name;
        FailLoad("placing more than " + std::to_string(kMaxSceneObjects) +
                 " objects, the most one scene may place (template instances count with all they place)");
    }
    GameObject& object = runtime.GetScene().CreateObject(name, task.parent);
    // Recorded at once, so that a failure in any later key of this entry still discards the
    // object.
    created.push_back(&object);
    paths[static_cast<size_t>(currentObject)].segment = std::move(name);
    ApplyObjectKeys(node, object, false);
    if (node.contains("components"))
        AddComponents(node["components"], object);
    Placed(task, object, tops);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array())
            FailLoad("\"children\" must be a list");
        // Reversed for the same reason as in Load. The parent transform exists already, and only
        // the entry's root reports to a waiting instance, so children get kNoTask.
        for (size_t i = children.size(); i-- > 0;) {
            tasks.push_back({TaskKind::Create, &children[i], &object.GetTransform(), currentObject, i,
                             task.depth + 1, task.file, false, kNoTask, nullptr, nullptr});
        }
    }
}

void SceneLoader::BeginInstance(const Task& task) {
    currentComponent.clear();
    const json& node = *task.node;
    // A name that is no text does not fail here; the index stands in for it until ApplyObjectKeys
    // refuses it in FinishInstance.
    const bool isNamed = node.contains("name") && node["name"].is_string();
    const int32_t ownPath =
        AddPath(task.path, isNamed ? node["name"].get<std::string>() : "#" + std::to_string(task.index));
    currentObject = ownPath;
    CheckDepth(task);
    const json& fileNode = node["template"];
    if (!fileNode.is_string())
        FailLoad("\"template\" must be a text: a template file under the assets folder");
    const std::string text = fileNode.get<std::string>();
    std::string problem;
    const auto file = TemplateFilePath(text, problem);
    if (!file)
        FailLoad("template '" + text + "': " + problem);
    // Only templates still being expanded are on the stack, so two siblings may use the same file.
    // If a.json includes b.json and that includes a.json, the message shows "a.json -> b.json ->
    // a.json".
    if (std::find(templateStack.begin(), templateStack.end(), *file) != templateStack.end()) {
        std::string chain;
        for (const std::string& step : templateStack)
            chain += step + " -> ";
        FailLoad("template '" + text + "' includes itself (" + chain + *file + ")");
    }
    const std::optional<std::filesystem::path> resolved = runtime.AssetPath(*file, &problem);
    if (!resolved)
        FailLoad("template '" + text + "': " + problem);
    const json* document = runtime.TemplateDocument(*file, &problem);
    if (document == nullptr)
        FailLoad("template '" + text + "': " + problem);
    if (TemplateNeedsCopy(*document, &node)) {
        // Kept by the runtime beside the template: the next load of the same instance copies nothing.
        document = runtime.PreparedTemplate(*file, *document, node, problem);
        if (document == nullptr)
            FailLoad("template '" + text + "': " + problem);
    }

    // From here until FinishInstance, errors name the template file, and object paths start afresh
    // inside it. The reference to the new context stays valid because a deque does not move its
    // entries when it grows at the end.
    files.push_back({resolved->string(), {}});
    FileContext& innerFile = files.back();
    currentFile = &innerFile;
    currentObject = kNoPath;
    // Pushed before ObjectList runs, because a filled stack is what makes it demand exactly one
    // object.
    templateStack.push_back(*file);
    const json& list = ObjectList(*document);
    // The instance's own keys wait until the template's whole tree is made.
    tasks.push_back({TaskKind::FinishInstance, &node, task.parent, ownPath, task.index, task.depth, task.file,
                     task.isTop, task.instanceTask, &innerFile, nullptr});
    // The finishing step is pushed first, so it runs only after the root and everything below it.
    // The root's task carries this index to report the object it makes.
    const size_t finish = tasks.size() - 1;
    // The root takes the instance's place, so it has the same parent and depth. It is not marked
    // as top, since FinishInstance does that with the instance's own name.
    tasks.push_back({TaskKind::Create, &list[0], task.parent, kNoPath, 0, task.depth, &innerFile, false,
                     finish, nullptr, nullptr});
}

void SceneLoader::FinishInstance(const Task& task, std::vector<GameObject*>& tops) {
    // Set by Placed when the root's task ran; had that task failed, the exception would have ended
    // the walk before this step.
    GameObject& root = *task.root;
    // The template's own references use the template's name for its root, whatever the instance calls it.
    task.innerFile->tops.push_back({root.Name(), &root});
    // The template's tree is complete, so a later sibling may include the same file again.
    templateStack.pop_back();
    currentFile = task.file;
    currentComponent.clear();
    currentObject = task.path;
    // Runs after the template's own keys, so a position, tag or layer on the instance replaces the
    // one from the template.
    ApplyObjectKeys(*task.node, root, true);
    Placed(task, root, tops);
}

void SceneLoader::AddComponents(const json& components, GameObject& object) {
    if (!components.is_array())
        FailLoad("\"components\" must be a list");
    for (const json& entry : components) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            FailLoad("every component needs a \"type\" text");
        const std::string type = entry["type"].get<std::string>();
        std::unique_ptr<Component> component = runtime.Components().Create(type);
        if (!component)
            FailLoad("unknown component type '" + type + "'");
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                FailLoad("component " + type + ": \"enabled\" must be true or false");
            component->SetEnabled(entry["enabled"].get<bool>());
        }
        // The object takes ownership; the raw pointer is kept so that ReadFields can fill the
        // component in later.
        Component* raw = object.AddComponent(std::move(component));
        // The path and file are stored along with it because the current ones will have moved on
        // by the time the fields are read.
        pendingComponents.push_back({raw, &entry, currentObject, currentFile});
    }
}

// Serves both plain objects and instances. A key that no branch takes ends the load, so a new key
// needs a branch here.
void SceneLoader::ApplyObjectKeys(const json& node, GameObject& object, bool isInstance) {
    for (const auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string())
                FailLoad("\"name\" must be a text");
            // A plain object was already created with its name; only an instance has to replace
            // the template's.
            if (isInstance)
                object.SetName(value.get<std::string>());
        } else if (key == "components" || key == "children") {
            if (isInstance)
                FailLoad("a template instance takes no \"" + key + "\": they belong in the template file");
        } else if ((key == "template" || key == "parameters" || key == "overrides") && isInstance) {
            // BeginInstance has dealt with these. On a plain object, "parameters" and "overrides"
            // fall through to the unknown key error.
            continue;
        } else if (key == "tag") {
            if (!value.is_string())
                FailLoad("\"tag\" must be a text");
            const std::string tag = value.get<std::string>();
            // With at most one tag in the project, any tag text is accepted unchecked.
            if (runtime.Project().Tags().size() > 1 && !runtime.Project().HasTag(tag))
                FailLoad("tag '" + tag + "' is not defined in the project settings");
            object.SetTag(tag);
        } else if (key == "layer") {
            object.SetLayer(ReadLayer(value));
        } else if (key == "active") {
            if (!value.is_boolean())
                FailLoad("\"active\" must be true or false");
            // Held back until the fields have been read, as Load applies activity last.
            pendingActivity.push_back({&object, value.get<bool>()});
        } else if (key == "position" || key == "scale") {
            std::string problem;
            const auto vector = ReadVec3(value, "\"" + key + "\"", problem);
            // An empty problem means the shape was wrong, which is worded here; otherwise the
            // reader has already described the bad number.
            if (!vector)
                FailLoad(problem.empty() ? "\"" + key + "\" must be a list of 3 numbers" : problem);
            if (key == "position") {
                object.GetTransform().SetLocalPosition(*vector);
            } else {
                object.GetTransform().SetLocalScale(*vector);
            }
        } else if (key == "rotation") {
            std::string problem;
            const auto rotation = ReadRotation(value, "\"rotation\"", problem);
            if (!rotation) {
                FailLoad(problem.empty()
                             ? "\"rotation\" must be Euler angles [x, y, z] or a quaternion [x, y, z, w]"
                             : problem);
            }
            object.GetTransform().SetLocalRotation(*rotation);
        } else {
            FailLoad("unknown key '" + key + "'");
        }
    }
}

void SceneLoader::ReadFields(const PendingComponent& pending) {
    // The walk is over, so the place for error messages has to be restored from the pending entry.
    currentFile = pending.file;
    currentObject = pending.objectPath;
    currentComponent = std::string(pending.component->TypeName());
    // Uses the tops of the file the component was written in, so a template's references are
    // looked up among that template's names, not those of the including scene.
    const ReferenceScope scope{&pending.file->tops, &runtime.Components(), externals,
                               &runtime.Options().assetsDirectory};
    ReadComponentFields(*pending.component, *pending.node, scope);
}

int32_t SceneLoader::ReadLayer(const json& value) const {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Read as 64 bits so that large values are not cut down into the range: 4294967296 would
        // become layer 0 in 32 bits, but here it is refused.
        const auto layer = value.get<int64_t>();
        if (layer < 0 || layer > 31)
            FailLoad("layer " + std::to_string(layer) + " is outside 0 to 31");
        return static_cast<int32_t>(layer);
    }
    if (value.is_string()) {
        const int32_t layer = runtime.Project().LayerFromName(value.get<std::string>());
        // A negative result means the project has no layer of that name.
        if (layer < 0)
            FailLoad("layer '" + value.get<std::string>() + "' is not defined in the project settings");
        return layer;
    }
    // A number written as 3.0 also ends here, because the parser keeps it as a floating-point
    // value and not as an integer.
    FailLoad("\"layer\" must be a layer name or a number from 0 to 31");
}

}  // namespace engine::detail
