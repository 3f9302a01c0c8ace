#include "engine/core/scene_file.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/bounded_file.h"
#include "engine/core/game_object.h"
#include "engine/core/hex_color.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

using nlohmann::json;

// A problem found while loading; the loader turns it into the one error line.
struct LoadError {
    std::string problem;
};

std::string TypeNameOf(const json& value) {
    if (value.is_null())
        return "null";
    if (value.is_boolean())
        return "a flag";
    if (value.is_number_integer() || value.is_number_unsigned())
        return "an integer";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    return "an object";
}

[[noreturn]] void Fail(std::string problem) {
    throw LoadError{std::move(problem)};
}

// --- Object paths inside a file or a cloned tree. ---

// "#r/#i/#j": the r-th top-level object, then child indices. Unambiguous even with repeated names.
std::optional<std::string> IndexPath(const GameObject& object, const std::vector<GameObject*>& tops) {
    std::vector<size_t> steps;
    const Transform* step = &object.GetTransform();
    while (step != nullptr) {
        for (size_t i = 0; i < tops.size(); ++i) {
            if (&tops[i]->GetTransform() == step) {
                std::string path = "#" + std::to_string(i);
                for (auto it = steps.rbegin(); it != steps.rend(); ++it)
                    path += "/#" + std::to_string(*it);
                return path;
            }
        }
        steps.push_back(step->SiblingIndex());
        step = step->Parent();
    }
    return std::nullopt;
}

GameObject* ResolvePath(std::string_view path, const std::vector<GameObject*>& tops) {
    const Transform* current = nullptr;
    bool isFirst = true;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        if (!segment.empty() && segment[0] == '#') {
            size_t index = 0;
            const auto* end = segment.data() + segment.size();
            auto [where, error] = std::from_chars(segment.data() + 1, end, index);
            if (error != std::errc{} || where != end)
                return nullptr;
            if (isFirst) {
                next = index < tops.size() ? &tops[index]->GetTransform() : nullptr;
            } else {
                next = current->Child(index);
            }
        } else if (isFirst) {
            for (GameObject* top : tops) {
                if (top->Name() == segment) {
                    next = &top->GetTransform();
                    break;
                }
            }
        } else {
            for (const Transform* child : current->Children()) {
                if (child->GetGameObject().Name() == segment) {
                    next = child;
                    break;
                }
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        isFirst = false;
    }
    return current != nullptr ? &current->GetGameObject() : nullptr;
}

// --- Reading fields from JSON. ---

class JsonFieldReader final : public FieldVisitor {
public:
    using Resolver = std::function<GameObject*(const std::string&)>;

    JsonFieldReader(const json& componentNode, Resolver resolver) : resolver(std::move(resolver)) {
        contexts.push_back({&componentNode, "", false, 0, {"type", "enabled"}});
    }

    // Every key of the component (and of its records) must be a field it lists.
    void CheckNoUnknownFields() { CheckUnknown(contexts.back()); }

    void Visit(std::string_view name, bool& value) override {
        if (const json* node = Take(name)) {
            if (!node->is_boolean())
                Mismatch(name, "a flag (true or false)", *node);
            value = node->get<bool>();
        }
    }
    void Visit(std::string_view name, int32_t& value) override {
        if (const json* node = Take(name)) {
            if (!node->is_number_integer() && !node->is_number_unsigned())
                Mismatch(name, "an integer", *node);
            const auto number = node->get<int64_t>();
            if (number < INT32_MIN || number > INT32_MAX)
                FailAt(name, "integer out of range");
            value = static_cast<int32_t>(number);
        }
    }
    void Visit(std::string_view name, float& value) override {
        if (const json* node = Take(name)) {
            if (!node->is_number())
                Mismatch(name, "a number", *node);
            value = node->get<float>();
        }
    }
    void Visit(std::string_view name, std::string& value) override {
        if (const json* node = Take(name)) {
            if (!node->is_string())
                Mismatch(name, "a text", *node);
            value = node->get<std::string>();
        }
    }
    void Visit(std::string_view name, glm::vec2& value) override { ReadVector(name, &value.x, 2); }
    void Visit(std::string_view name, glm::vec3& value) override { ReadVector(name, &value.x, 3); }
    void Visit(std::string_view name, glm::vec4& value) override {
        const json* node = Peek(name);
        if (node != nullptr && node->is_string()) {
            Take(name);
            const std::string text = node->get<std::string>();
            const auto colour = text.size() > 1 && text[0] == '#'
                                    ? ParseHexColor(std::string_view(text).substr(1))
                                    : std::nullopt;
            if (!colour)
                FailAt(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
            value = *colour;
            return;
        }
        ReadVector(name, &value.x, 4);
    }
    void Visit(std::string_view name, glm::quat& value) override {
        if (const json* node = Take(name))
            value = ReadRotation(*node, name);
    }
    void Visit(std::string_view name, TemplateRef& value) override {
        if (const json* node = Take(name)) {
            if (node->is_null()) {
                value = {};
                return;
            }
            if (!node->is_string())
                Mismatch(name, "a template file path", *node);
            value.file = node->get<std::string>();
        }
    }
    void Visit(std::string_view name, SceneEvent& value) override {
        const json* node = Take(name);
        if (node == nullptr)
            return;
        if (!node->is_array())
            Mismatch(name, "a list of calls", *node);
        value.Calls().clear();
        for (size_t i = 0; i < node->size(); ++i) {
            const json& call = (*node)[i];
            const std::string where = Label(name) + "[" + std::to_string(i) + "]";
            if (!call.is_object() || !call.contains("target") || !call.contains("component") ||
                !call.contains("operation") || !call["target"].is_string() ||
                !call["component"].is_string() || !call["operation"].is_string()) {
                Fail("field '" + where + "': a call needs texts \"target\", \"component\" and \"operation\"");
            }
            const std::string target = call["target"].get<std::string>();
            GameObject* object = resolver(target);
            if (object == nullptr)
                Fail("field '" + where + "': no object at path '" + target + "'");
            const std::string component = call["component"].get<std::string>();
            const std::string operation = call["operation"].get<std::string>();
            Component* receiver = object->GetComponentByTypeName(component);
            if (receiver == nullptr) {
                Fail("field '" + where + "': object '" + object->Path() + "' has no " + component);
            }
            if (!receiver->HasOperation(operation)) {
                Fail("field '" + where + "': " + component + " has no operation '" + operation + "'");
            }
            value.AddCall({Handle<GameObject>(object), component, operation});
        }
    }
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        const json* node = Take(name);
        if (node == nullptr)
            return;
        if (node->is_null()) {
            reference.SetFromObject(nullptr);
            return;
        }
        if (!node->is_string())
            Mismatch(name, "a path to an object", *node);
        const std::string path = node->get<std::string>();
        GameObject* object = resolver(path);
        if (object == nullptr)
            FailAt(name, "broken reference: no object at path '" + path + "'");
        if (!reference.SetFromObject(object)) {
            FailAt(name,
                   "broken reference: object '" + object->Path() + "' has no " + reference.ExpectedType());
        }
    }
    bool BeginRecord(std::string_view name) override {
        const json* node = Take(name);
        if (node == nullptr)
            return false;
        if (!node->is_object())
            Mismatch(name, "an object", *node);
        contexts.push_back({node, Label(name), false, 0, {}});
        return true;
    }
    void EndRecord() override {
        CheckUnknown(contexts.back());
        contexts.pop_back();
    }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        const json* node = Take(name);
        if (node == nullptr) {
            // Absent: the defaults stay.
            contexts.push_back({nullptr, Label(name), true, 0, {}});
            return currentSize;
        }
        if (!node->is_array())
            Mismatch(name, "a list", *node);
        contexts.push_back({node, Label(name), true, 0, {}});
        return node->size();
    }
    void EndList() override { contexts.pop_back(); }

private:
    struct Context {
        const json* node;
        std::string label;
        bool isList;
        size_t nextIndex;
        std::set<std::string, std::less<>> visited;
        size_t lastTaken = 0;
    };

    std::string Label(std::string_view name) const {
        const Context& context = contexts.back();
        if (context.isList)
            return context.label + "[" + std::to_string(context.lastTaken) + "]";
        if (context.label.empty())
            return std::string(name);
        return context.label + "." + std::string(name);
    }

    [[noreturn]] void FailAt(std::string_view name, const std::string& problem) const {
        Fail("field '" + Label(name) + "': " + problem);
    }
    [[noreturn]] void Mismatch(std::string_view name, const std::string& expected, const json& got) const {
        FailAt(name, "expected " + expected + ", got " + TypeNameOf(got));
    }

    const json* Peek(std::string_view name) const {
        const Context& context = contexts.back();
        if (context.node == nullptr)
            return nullptr;
        if (context.isList) {
            return context.nextIndex < context.node->size() ? &(*context.node)[context.nextIndex] : nullptr;
        }
        auto found = context.node->find(name);
        return found == context.node->end() ? nullptr : &*found;
    }

    // The node for this field (null when absent: the default stays), marking it as known.
    const json* Take(std::string_view name) {
        Context& context = contexts.back();
        if (context.isList) {
            if (context.node == nullptr) {
                context.lastTaken = context.nextIndex++;
                return nullptr;
            }
            context.lastTaken = context.nextIndex++;
            return context.lastTaken < context.node->size() ? &(*context.node)[context.lastTaken] : nullptr;
        }
        context.visited.emplace(name);
        auto found = context.node->find(name);
        return found == context.node->end() ? nullptr : &*found;
    }

    void CheckUnknown(const Context& context) const {
        if (context.node == nullptr || !context.node->is_object())
            return;
        for (const auto& [key, value] : context.node->items()) {
            if (context.visited.find(key) == context.visited.end()) {
                const std::string where = context.label.empty() ? key : context.label + "." + key;
                Fail("unknown field '" + where + "'");
            }
        }
    }

    void ReadVector(std::string_view name, float* components, size_t count) {
        const json* node = Take(name);
        if (node == nullptr)
            return;
        if (!node->is_array() || node->size() != count) {
            Mismatch(name, "a list of " + std::to_string(count) + " numbers", *node);
        }
        for (size_t i = 0; i < count; ++i) {
            if (!(*node)[i].is_number())
                Mismatch(name, "a list of " + std::to_string(count) + " numbers", *node);
            components[i] = (*node)[i].get<float>();
        }
    }

    glm::quat ReadRotation(const json& node, std::string_view name) const {
        if (node.is_array() && node.size() == 3 && node[0].is_number() && node[1].is_number() &&
            node[2].is_number()) {
            return QuaternionFromEuler({node[0].get<float>(), node[1].get<float>(), node[2].get<float>()});
        }
        if (node.is_array() && node.size() == 4 && node[0].is_number() && node[1].is_number() &&
            node[2].is_number() && node[3].is_number()) {
            return glm::normalize(glm::quat(node[3].get<float>(), node[0].get<float>(), node[1].get<float>(),
                                            node[2].get<float>()));
        }
        Mismatch(name, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", node);
    }

    Resolver resolver;
    std::vector<Context> contexts;
};

// --- Writing fields to JSON (saving and cloning). ---

class JsonFieldWriter final : public FieldVisitor {
public:
    using Encoder = std::function<json(GameObject*)>;

    JsonFieldWriter(json& componentNode, Encoder encoder) : encoder(std::move(encoder)) {
        targets.push_back(&componentNode);
    }

    void Visit(std::string_view name, bool& value) override { Put(name, value); }
    void Visit(std::string_view name, int32_t& value) override { Put(name, value); }
    void Visit(std::string_view name, float& value) override { Put(name, value); }
    void Visit(std::string_view name, std::string& value) override { Put(name, value); }
    void Visit(std::string_view name, glm::vec2& value) override {
        Put(name, json::array({value.x, value.y}));
    }
    void Visit(std::string_view name, glm::vec3& value) override {
        Put(name, json::array({value.x, value.y, value.z}));
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Put(name, json::array({value.x, value.y, value.z, value.w}));
    }
    void Visit(std::string_view name, glm::quat& value) override {
        Put(name, json::array({value.x, value.y, value.z, value.w}));
    }
    void Visit(std::string_view name, TemplateRef& value) override {
        Put(name, value.IsSet() ? json(value.file) : json(nullptr));
    }
    void Visit(std::string_view name, SceneEvent& value) override {
        json calls = json::array();
        for (const SceneEventCall& call : value.Calls()) {
            json target = encoder(call.target.Get());
            if (target.is_null())
                continue;
            calls.push_back(
                {{"target", target}, {"component", call.component}, {"operation", call.operation}});
        }
        Put(name, std::move(calls));
    }
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        Put(name, encoder(reference.TargetObject()));
    }
    bool BeginRecord(std::string_view name) override {
        json& record = Put(name, json::object());
        targets.push_back(&record);
        return true;
    }
    void EndRecord() override { targets.pop_back(); }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        json& list = Put(name, json::array());
        targets.push_back(&list);
        return currentSize;
    }
    void EndList() override { targets.pop_back(); }

private:
    json& Put(std::string_view name, json value) {
        json& target = *targets.back();
        if (target.is_array()) {
            target.push_back(std::move(value));
            return target.back();
        }
        json& slot = target[std::string(name)];
        slot = std::move(value);
        return slot;
    }

    Encoder encoder;
    std::vector<json*> targets;
};

json WriteObject(GameObject& object, const JsonFieldWriter::Encoder& encoder) {
    const Transform& transform = object.GetTransform();
    const glm::vec3 position = transform.LocalPosition();
    const glm::quat rotation = transform.LocalRotation();
    const glm::vec3 scale = transform.LocalScale();
    json node = {{"name", object.Name()},
                 {"tag", object.Tag()},
                 {"layer", object.Layer()},
                 {"active", object.ActiveSelf()},
                 {"position", json::array({position.x, position.y, position.z})},
                 {"rotation", json::array({rotation.x, rotation.y, rotation.z, rotation.w})},
                 {"scale", json::array({scale.x, scale.y, scale.z})}};
    json components = json::array();
    for (const auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        json entry = {{"type", std::string(component->TypeName())}};
        if (!component->Enabled())
            entry["enabled"] = false;
        JsonFieldWriter writer(entry, encoder);
        component->Reflect(writer);
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : transform.Children())
        children.push_back(WriteObject(child->GetGameObject(), encoder));
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

// --- Loading. ---

class Loader {
public:
    Loader(Runtime& runtime, const std::string& sourceName, std::vector<GameObject*> externals)
        : runtime(runtime), sourceName(sourceName), externals(std::move(externals)) {}

    std::optional<std::vector<GameObject*>> Run(const json& document, Transform* parent) {
        Scene& scene = runtime.GetScene();
        scene.BeginDeferredCreation();
        try {
            if (!document.is_object())
                Fail("expected an object with \"objects\"");
            for (const auto& [key, value] : document.items()) {
                if (key != "objects")
                    Fail("unknown key '" + key + "' at the top level");
            }
            if (!document.contains("objects") || !document["objects"].is_array()) {
                Fail("expected \"objects\" to be a list");
            }
            const json& list = document["objects"];
            for (size_t i = 0; i < list.size(); ++i) {
                tops.push_back(&CreateObject(list[i], parent, "#" + std::to_string(i)));
            }
            for (const PendingComponent& pending : pendingComponents)
                ReadFields(pending);
            for (const PendingActivity& pending : pendingActivity)
                pending.object->SetActive(pending.isActive);
        } catch (const LoadError& error) {
            std::string line = sourceName + ": ";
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

private:
    struct PendingComponent {
        Component* component;
        const json* node;
        std::string objectPath;
    };
    struct PendingActivity {
        GameObject* object;
        bool isActive;
    };

    GameObject& CreateObject(const json& node, Transform* parent, const std::string& fallbackPath) {
        currentComponent.clear();
        currentObject = parent != nullptr && !created.empty()
                            ? parent->GetGameObject().Path() + "/" + fallbackPath
                            : fallbackPath;
        if (!node.is_object())
            Fail("expected an object, got " + TypeNameOf(node));
        std::string name = "GameObject";
        if (node.contains("name")) {
            if (!node["name"].is_string())
                Fail("\"name\" must be a text");
            name = node["name"].get<std::string>();
        }
        GameObject& object = runtime.GetScene().CreateObject(name, parent);
        created.push_back(&object);
        currentObject = PathInFile(object);
        for (const auto& [key, value] : node.items()) {
            if (key == "name" || key == "components" || key == "children")
                continue;
            if (key == "tag") {
                if (!value.is_string())
                    Fail("\"tag\" must be a text");
                const std::string tag = value.get<std::string>();
                if (runtime.Project().Tags().size() > 1 && !runtime.Project().HasTag(tag)) {
                    Fail("tag '" + tag + "' is not defined in the project settings");
                }
                object.SetTag(tag);
            } else if (key == "layer") {
                object.SetLayer(ReadLayer(value));
            } else if (key == "active") {
                if (!value.is_boolean())
                    Fail("\"active\" must be true or false");
                pendingActivity.push_back({&object, value.get<bool>()});
            } else if (key == "position" || key == "scale") {
                glm::vec3 vector{};
                if (!value.is_array() || value.size() != 3 || !value[0].is_number() ||
                    !value[1].is_number() || !value[2].is_number()) {
                    Fail("\"" + key + "\" must be a list of 3 numbers");
                }
                vector = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
                if (key == "position") {
                    object.GetTransform().SetLocalPosition(vector);
                } else {
                    object.GetTransform().SetLocalScale(vector);
                }
            } else if (key == "rotation") {
                object.GetTransform().SetLocalRotation(ReadTransformRotation(value));
            } else {
                Fail("unknown key '" + key + "'");
            }
        }
        if (node.contains("components")) {
            const json& components = node["components"];
            if (!components.is_array())
                Fail("\"components\" must be a list");
            for (const json& entry : components) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    Fail("every component needs a \"type\" text");
                }
                const std::string type = entry["type"].get<std::string>();
                std::unique_ptr<Component> component = runtime.Components().Create(type);
                if (!component)
                    Fail("unknown component type '" + type + "'");
                if (entry.contains("enabled")) {
                    if (!entry["enabled"].is_boolean())
                        Fail("component " + type + ": \"enabled\" must be true or false");
                    component->SetEnabled(entry["enabled"].get<bool>());
                }
                Component* raw = object.AddComponent(std::move(component));
                pendingComponents.push_back({raw, &entry, currentObject});
            }
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array())
                Fail("\"children\" must be a list");
            const std::string ownPath = currentObject;
            for (size_t i = 0; i < children.size(); ++i) {
                CreateObject(children[i], &object.GetTransform(), ownPath + "/#" + std::to_string(i));
                currentObject = ownPath;
            }
        }
        return object;
    }

    void ReadFields(const PendingComponent& pending) {
        currentObject = pending.objectPath;
        currentComponent = std::string(pending.component->TypeName());
        JsonFieldReader reader(*pending.node, [this](const std::string& path) { return Resolve(path); });
        pending.component->Reflect(reader);
        reader.CheckNoUnknownFields();
    }

    GameObject* Resolve(const std::string& path) {
        constexpr std::string_view kExternal = "$ext:";
        if (path.rfind(kExternal, 0) == 0) {
            size_t index = 0;
            auto [where, error] =
                std::from_chars(path.data() + kExternal.size(), path.data() + path.size(), index);
            if (error != std::errc{} || index >= externals.size())
                return nullptr;
            return IsPresent(externals[index]) ? externals[index] : nullptr;
        }
        return ResolvePath(path, tops);
    }

    // Path by names from the file's top level, for error lines.
    std::string PathInFile(const GameObject& object) const {
        std::string path = object.Name();
        for (const Transform* step = object.GetTransform().Parent(); step != nullptr; step = step->Parent()) {
            const GameObject& above = step->GetGameObject();
            if (std::find(created.begin(), created.end(), &above) == created.end())
                break;
            path = above.Name() + "/" + path;
        }
        return path;
    }

    int32_t ReadLayer(const json& value) const {
        if (value.is_number_integer() || value.is_number_unsigned()) {
            const auto layer = value.get<int64_t>();
            if (layer < 0 || layer > 31)
                Fail("layer " + std::to_string(layer) + " is outside 0 to 31");
            return static_cast<int32_t>(layer);
        }
        if (value.is_string()) {
            const int32_t layer = runtime.Project().LayerFromName(value.get<std::string>());
            if (layer < 0)
                Fail("layer '" + value.get<std::string>() + "' is not defined in the project settings");
            return layer;
        }
        Fail("\"layer\" must be a layer name or a number from 0 to 31");
    }

    static glm::quat ReadTransformRotation(const json& value) {
        const auto isNumbers = [&value](size_t count) {
            if (!value.is_array() || value.size() != count)
                return false;
            for (const json& part : value) {
                if (!part.is_number())
                    return false;
            }
            return true;
        };
        if (isNumbers(3))
            return QuaternionFromEuler({value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
        if (isNumbers(4)) {
            return glm::normalize(glm::quat(value[3].get<float>(), value[0].get<float>(),
                                            value[1].get<float>(), value[2].get<float>()));
        }
        Fail("\"rotation\" must be Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }

    Runtime& runtime;
    std::string sourceName;
    std::vector<GameObject*> externals;
    std::vector<GameObject*> tops;
    std::vector<GameObject*> created;
    std::vector<PendingComponent> pendingComponents;
    std::vector<PendingActivity> pendingActivity;
    std::string currentObject;
    std::string currentComponent;
};

}  // namespace

std::optional<json> SceneFile::ReadDocument(const std::filesystem::path& file) {
    // The shared reader and parser: only regular files up to the scene size limit, and every JSON
    // refusal (numbers like 1e400 and runaway nesting included) as one line.
    std::string problem;
    std::optional<std::string> text = ReadRegularFile(file, FileKind::Scene, &problem);
    std::optional<json> document = text ? ParseJson(*text, &problem) : std::nullopt;
    if (!document)
        Log::Error(file.string() + ": " + problem);
    return document;
}

std::optional<std::vector<GameObject*>> SceneFile::Load(Runtime& runtime, const std::filesystem::path& file,
                                                        Transform* parent) {
    const auto document = ReadDocument(file);
    if (!document)
        return std::nullopt;
    return LoadDocument(runtime, *document, file.string(), parent);
}

std::optional<std::vector<GameObject*>> SceneFile::LoadDocument(Runtime& runtime, const json& document,
                                                                const std::string& sourceName,
                                                                Transform* parent) {
    Loader loader(runtime, sourceName, {});
    return loader.Run(document, parent);
}

json SceneFile::Save(const std::vector<GameObject*>& roots) {
    auto encoder = [&roots](GameObject* target) -> json {
        if (target == nullptr)
            return nullptr;
        auto path = IndexPath(*target, roots);
        return path ? json(*path) : json(nullptr);
    };
    json objects = json::array();
    for (GameObject* root : roots)
        objects.push_back(WriteObject(*root, encoder));
    return {{"objects", std::move(objects)}};
}

GameObject* SceneFile::Clone(Runtime& runtime, GameObject& source, Transform* parent) {
    if (!source.IsAlive())
        return nullptr;
    // References into the copied tree are written as index paths; everything else as an entry of a
    // side table, so the copy points at the very same outside objects.
    std::vector<GameObject*> externals;
    const std::vector<GameObject*> tops = {&source};
    auto encoder = [&](GameObject* target) -> json {
        if (target == nullptr)
            return nullptr;
        if (auto path = IndexPath(*target, tops))
            return *path;
        externals.push_back(target);
        return "$ext:" + std::to_string(externals.size() - 1);
    };
    json objects = json::array({WriteObject(source, encoder)});
    Loader loader(runtime, "clone of '" + source.Path() + "'", externals);
    const auto roots = loader.Run({{"objects", std::move(objects)}}, parent);
    return roots && !roots->empty() ? roots->front() : nullptr;
}

}  // namespace engine
