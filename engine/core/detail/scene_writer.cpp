#include "engine/core/detail/scene_writer.h"

#include "engine/core/detail/scene_event_json.h"

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_paths.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine::detail {
namespace {

using nlohmann::json;

class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(json& componentNode, const WriteScope& scope) : scope(scope) {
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
    void Visit(std::string_view name, SceneEvent& value) override { WriteSceneEvent(name, value); }
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        Object* target = reference.Target();
        GameObject* owner = reference.TargetObject();
        if (target == nullptr || owner == nullptr) {
            Put(name, nullptr);
            return;
        }
        if (auto path = IndexPath(*owner, *scope.tops)) {
            Put(name, ReferenceTextFor(std::move(*path), *owner, *target, reference));
        } else {
            Put(name, Outside(*target));
        }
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

    // The one place scene-bound events are written; calls whose target is gone or outside are left out.
    void WriteSceneEvent(std::string_view name, SceneEvent& value) {
        json calls = json::array();
        for (const SceneEventCall& call : value.Calls()) {
            GameObject* target = call.target.Get();
            if (target == nullptr)
                continue;
            auto path = IndexPath(*target, *scope.tops);
            json text = path ? json(*path) : Outside(*target);
            if (text.is_null())
                continue;
            calls.push_back(detail::WriteSceneEventCall(call, std::move(text)));
        }
        Put(name, std::move(calls));
    }

    json Outside(Object& target) const {
        if (scope.externals == nullptr)
            return nullptr;
        scope.externals->push_back(&target);
        return "$ext:" + std::to_string(scope.externals->size() - 1);
    }

    const WriteScope& scope;
    std::vector<json*> targets;
};

}  // namespace

json WriteObjectTree(GameObject& object, const WriteScope& scope) {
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
        JsonFieldWriter writer(entry, scope);
        component->Reflect(writer);
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : transform.Children())
        children.push_back(WriteObjectTree(child->GetGameObject(), scope));
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

}  // namespace engine::detail
