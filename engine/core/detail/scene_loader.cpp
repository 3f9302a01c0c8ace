#include "engine/core/detail/scene_loader.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_reader.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::detail {
namespace {

using nlohmann::json;

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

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
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == "." || !normal.has_filename()) {
        problem = "the path leaves the assets folder";
        return std::nullopt;
    }
    return normal.generic_string();
}

SceneLoader::SceneLoader(Runtime& runtime, std::string sourceName) : runtime(runtime) {
    files.push_back({std::move(sourceName), {}});
    currentFile = &files.back();
}

std::optional<std::vector<GameObject*>> SceneLoader::Load(const json& document, Transform* parent,
                                                          const RootPose* pose) {
    Scene& scene = runtime.GetScene();
    scene.BeginDeferredCreation();
    std::vector<GameObject*> tops;
    try {
        const json& list = ObjectList(document);
        FileContext& file = files.front();
        for (size_t i = 0; i < list.size(); ++i) {
            GameObject& top = CreateEntry(list[i], parent, "", i);
            file.tops.push_back({top.Name(), &top});
            tops.push_back(&top);
        }
        for (const PendingComponent& pending : pendingComponents)
            ReadFields(pending);
        for (const PendingActivity& pending : pendingActivity)
            pending.object->SetActive(pending.isActive);
        if (pose != nullptr && !tops.empty())
            tops.front()->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    } catch (const SceneLoadError& error) {
        std::string line = currentFile->sourceName + ": ";
        if (!currentObject.empty())
            line += "object '" + currentObject + "': ";
        if (!currentComponent.empty())
            line += "component '" + currentComponent + "': ";
        Log::Error(line + error.problem);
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
        FailLoad("a template file holds exactly one top-level object, not " + std::to_string(list.size()));
    }
    return list;
}

GameObject& SceneLoader::CreateEntry(const json& node, Transform* parent, const std::string& parentPath,
                                     size_t index) {
    if (node.is_object() && node.contains("template"))
        return CreateInstance(node, parent, parentPath, index);
    return CreateObject(node, parent, parentPath, index);
}

GameObject& SceneLoader::CreateObject(const json& node, Transform* parent, const std::string& parentPath,
                                      size_t index) {
    currentComponent.clear();
    currentObject = ChildPath(parentPath, "#" + std::to_string(index));
    if (!node.is_object())
        FailLoad("expected an object, got " + JsonKindName(node));
    std::string name = "GameObject";
    if (node.contains("name")) {
        if (!node["name"].is_string())
            FailLoad("\"name\" must be a text");
        name = node["name"].get<std::string>();
    }
    GameObject& object = runtime.GetScene().CreateObject(name, parent);
    created.push_back(&object);
    const std::string ownPath = ChildPath(parentPath, name);
    currentObject = ownPath;
    ApplyObjectKeys(node, object, false);
    if (node.contains("components"))
        AddComponents(node["components"], object);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array())
            FailLoad("\"children\" must be a list");
        for (size_t i = 0; i < children.size(); ++i) {
            CreateEntry(children[i], &object.GetTransform(), ownPath, i);
            currentObject = ownPath;
        }
    }
    return object;
}

GameObject& SceneLoader::CreateInstance(const json& node, Transform* parent, const std::string& parentPath,
                                        size_t index) {
    currentComponent.clear();
    const bool isNamed = node.contains("name") && node["name"].is_string();
    const std::string ownPath =
        ChildPath(parentPath, isNamed ? node["name"].get<std::string>() : "#" + std::to_string(index));
    currentObject = ownPath;
    const json& fileNode = node["template"];
    if (!fileNode.is_string())
        FailLoad("\"template\" must be a text: a template file under the assets folder");
    const std::string text = fileNode.get<std::string>();
    std::string problem;
    const auto file = TemplateFilePath(text, problem);
    if (!file)
        FailLoad("template '" + text + "': " + problem);
    if (std::find(templateStack.begin(), templateStack.end(), *file) != templateStack.end()) {
        std::string chain;
        for (const std::string& step : templateStack)
            chain += step + " -> ";
        FailLoad("template '" + text + "' includes itself (" + chain + *file + ")");
    }
    const json* document = runtime.TemplateDocument(*file, problem);
    if (document == nullptr)
        FailLoad("template '" + text + "': " + problem);

    FileContext* outerFile = currentFile;
    files.push_back({runtime.AssetPath(*file).string(), {}});
    FileContext& innerFile = files.back();
    currentFile = &innerFile;
    currentObject.clear();
    templateStack.push_back(*file);
    const json& list = ObjectList(*document);
    GameObject& root = CreateEntry(list[0], parent, "", 0);
    // The template's own references use the template's name for its root, whatever the instance calls it.
    innerFile.tops.push_back({root.Name(), &root});
    templateStack.pop_back();
    currentFile = outerFile;
    currentComponent.clear();
    currentObject = ownPath;
    ApplyObjectKeys(node, root, true);
    return root;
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
        Component* raw = object.AddComponent(std::move(component));
        pendingComponents.push_back({raw, &entry, currentObject, currentFile});
    }
}

void SceneLoader::ApplyObjectKeys(const json& node, GameObject& object, bool isInstance) {
    for (const auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string())
                FailLoad("\"name\" must be a text");
            if (isInstance)
                object.SetName(value.get<std::string>());
        } else if (key == "components" || key == "children") {
            if (isInstance)
                FailLoad("a template instance takes no \"" + key + "\": they belong in the template file");
        } else if (key == "template" && isInstance) {
            continue;
        } else if (key == "tag") {
            if (!value.is_string())
                FailLoad("\"tag\" must be a text");
            const std::string tag = value.get<std::string>();
            if (runtime.Project().Tags().size() > 1 && !runtime.Project().HasTag(tag))
                FailLoad("tag '" + tag + "' is not defined in the project settings");
            object.SetTag(tag);
        } else if (key == "layer") {
            object.SetLayer(ReadLayer(value));
        } else if (key == "active") {
            if (!value.is_boolean())
                FailLoad("\"active\" must be true or false");
            pendingActivity.push_back({&object, value.get<bool>()});
        } else if (key == "position" || key == "scale") {
            const auto vector = ReadVec3(value);
            if (!vector)
                FailLoad("\"" + key + "\" must be a list of 3 numbers");
            if (key == "position") {
                object.GetTransform().SetLocalPosition(*vector);
            } else {
                object.GetTransform().SetLocalScale(*vector);
            }
        } else if (key == "rotation") {
            const auto rotation = ReadRotation(value);
            if (!rotation)
                FailLoad("\"rotation\" must be Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            object.GetTransform().SetLocalRotation(*rotation);
        } else {
            FailLoad("unknown key '" + key + "'");
        }
    }
}

void SceneLoader::ReadFields(const PendingComponent& pending) {
    currentFile = pending.file;
    currentObject = pending.objectPath;
    currentComponent = std::string(pending.component->TypeName());
    const ReferenceScope scope{&pending.file->tops, &runtime.Components(), externals};
    ReadComponentFields(*pending.component, *pending.node, scope);
}

int32_t SceneLoader::ReadLayer(const json& value) const {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const auto layer = value.get<int64_t>();
        if (layer < 0 || layer > 31)
            FailLoad("layer " + std::to_string(layer) + " is outside 0 to 31");
        return static_cast<int32_t>(layer);
    }
    if (value.is_string()) {
        const int32_t layer = runtime.Project().LayerFromName(value.get<std::string>());
        if (layer < 0)
            FailLoad("layer '" + value.get<std::string>() + "' is not defined in the project settings");
        return layer;
    }
    FailLoad("\"layer\" must be a layer name or a number from 0 to 31");
}

}  // namespace engine::detail
