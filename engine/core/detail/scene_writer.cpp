/*
 * Turns an object and everything below it into JSON. WriteObjectTree walks the tree, WriteObject
 * writes one object with its live components, and JsonFieldWriter receives each component's fields
 * through Reflect and places them in nested records and lists. References become index paths from
 * the scope's tops; targets outside the tops are written as null, or as numbered externals when
 * the scope collects those. Values that had to be changed to be written are counted in the scope's
 * report, if there is one.
 */
#include "engine/core/detail/scene_writer.h"

#include "engine/core/detail/scene_event_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_paths.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// Counts a value the writer had to change, naming the first one.
void NoteChanged(const WriteScope& scope, const GameObject& object, const std::string& where,
                 const std::string& was) {
    if (scope.report == nullptr)
        return;
    // The count is tested before it goes up, so the text is built for the first change alone and
    // later ones only add to the count.
    if (scope.report->changedCount++ == 0)
        scope.report->firstChanged = "object '" + object.Path() + "': " + where + " (" + was + ")";
}

// Has no case for finite values: 1.0 would come out as "inf". Call it only for a value that had to
// be replaced.
std::string Describe(float value) {
    return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
}

// The visitor interface hands over mutable references, but this visitor only reads them. Output
// goes to the top of `targets`, which BeginRecord and BeginList push and the matching End calls
// pop.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(json& componentNode, const WriteScope& scope, const Component& component)
        : scope(scope), component(component) {
        targets.push_back({&componentNode, {}});
    }

    void Visit(std::string_view name, bool& value) override { Put(name, value); }
    void Visit(std::string_view name, int32_t& value) override { Put(name, value); }
    void Visit(std::string_view name, float& value) override { Put(name, Number(name, value)); }
    void Visit(std::string_view name, std::string& value) override { Put(name, value); }
    void Visit(std::string_view name, glm::vec2& value) override {
        Put(name, json::array({Number(name, value.x), Number(name, value.y)}));
    }
    void Visit(std::string_view name, glm::vec3& value) override {
        Put(name, json::array({Number(name, value.x), Number(name, value.y), Number(name, value.z)}));
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Put(name, json::array({Number(name, value.x), Number(name, value.y), Number(name, value.z),
                               Number(name, value.w)}));
    }
    void Visit(std::string_view name, glm::quat& value) override {
        bool didChange = false;
        json rotation = FiniteQuaternion(value, didChange);
        if (didChange)
            Changed(name, "no rotation");
        Put(name, std::move(rotation));
    }
    void Visit(std::string_view name, TemplateRef& value) override {
        // An unset reference is written as null, which the reader turns back into an empty
        // TemplateRef.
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
        // Index paths are used because object names may repeat among siblings.
        if (auto path = IndexPath(*owner, *scope.tops)) {
            Put(name, ReferenceTextFor(std::move(*path), *owner, *target, reference));
        } else {
            Put(name, Outside(*target));
        }
    }
    bool BeginRecord(std::string_view name) override {
        json& record = Put(name, json::object());
        // The label is made before the push, while the enclosing record or list is still on top.
        targets.push_back({&record, Label(name)});
        return true;
    }
    void EndRecord() override { targets.pop_back(); }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        json& list = Put(name, json::array());
        targets.push_back({&list, Label(name)});
        // The list is written at its present length, so the caller goes over the elements it
        // already has.
        return currentSize;
    }
    void EndList() override { targets.pop_back(); }

private:
    struct Target {
        // Points into the enclosing node. That stays valid because nothing is added to the
        // enclosing array until this target has been popped.
        json* node;
        std::string label;  // of the record or list, for the report
    };

    // Appends in a list, where the name is ignored, and assigns by name in a record, replacing
    // what is there. A component field must therefore not be called "type" or "enabled", which
    // WriteObject puts in the same node first.
    json& Put(std::string_view name, json value) {
        json& target = *targets.back().node;
        if (target.is_array()) {
            target.push_back(std::move(value));
            return target.back();
        }
        json& slot = target[std::string(name)];
        slot = std::move(value);
        return slot;
    }

    // An empty name marks a list element: in list "gears" of record "engine" it gives
    // "engine.gears[]". Unlike the reader's labels, these carry no index.
    std::string Label(std::string_view name) const {
        const std::string& outer = targets.back().label;
        if (name.empty())
            return outer + "[]";
        return outer.empty() ? std::string(name) : outer + "." + std::string(name);
    }

    void Changed(std::string_view name, const std::string& was) {
        NoteChanged(scope, component.GetGameObject(),
                    "component '" + std::string(component.TypeName()) + "': field '" + Label(name) + "'",
                    was);
    }

    // Goes through FiniteNumber and reports a replaced value under the field's name. Vectors call
    // this per component, so one vector can add several changes to the count.
    double Number(std::string_view name, float value) {
        bool didChange = false;
        const double number = FiniteNumber(value, didChange);
        if (didChange)
            Changed(name, Describe(value));
        return number;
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
            // Outside gives null when the scope has no externals, and a call without a target text
            // is dropped rather than written.
            if (text.is_null())
                continue;
            calls.push_back(detail::WriteSceneEventCall(call, std::move(text),
                                                        [&](float number) { return Number(name, number); }));
        }
        // Written even when empty, since reading an empty list clears the component's default
        // calls, while a missing key would keep them.
        Put(name, std::move(calls));
    }

    // The number in the text is the target's position in the externals list, so the first one is
    // "$ext:0" and the reader must be given the same list in the same order. A target referred to
    // twice is added twice.
    json Outside(Object& target) const {
        if (scope.externals == nullptr)
            return nullptr;
        scope.externals->push_back(&target);
        return "$ext:" + std::to_string(scope.externals->size() - 1);
    }

    const WriteScope& scope;
    const Component& component;
    std::vector<Target> targets;
};

// Does for an object's own position and scale what Number does for component fields: each changed
// entry is reported on its own.
json Vector(const GameObject& object, const WriteScope& scope, const char* key, const glm::vec3& value) {
    json list = json::array();
    for (glm::length_t i = 0; i < 3; ++i) {
        bool didChange = false;
        list.push_back(FiniteNumber(value[i], didChange));
        if (didChange)
            NoteChanged(scope, object, "\"" + std::string(key) + "\"", Describe(value[i]));
    }
    return list;
}

// One object without its children.
json WriteObject(GameObject& object, const WriteScope& scope) {
    const Transform& transform = object.GetTransform();
    json position = Vector(object, scope, "position", transform.LocalPosition());
    bool didChangeRotation = false;
    json rotation = FiniteQuaternion(transform.LocalRotation(), didChangeRotation);
    if (didChangeRotation)
        NoteChanged(scope, object, "\"rotation\"", "no rotation");
    json scale = Vector(object, scope, "scale", transform.LocalScale());
    json node = {{"name", object.Name()},           {"tag", object.Tag()},
                 {"layer", object.Layer()},         {"active", object.ActiveSelf()},
                 {"position", std::move(position)}, {"rotation", std::move(rotation)},
                 {"scale", std::move(scale)}};
    json components = json::array();
    for (const auto& component : object.Components()) {
        // Skipped here just as ReferenceTextFor skips them when it counts, so the indices in
        // references match the components that are written.
        if (!component->IsAlive())
            continue;
        json entry = {{"type", std::string(component->TypeName())}};
        // Only the disabled state is written; a missing key stands for enabled.
        if (!component->Enabled())
            entry["enabled"] = false;
        JsonFieldWriter writer(entry, scope, *component);
        component->Reflect(writer);
        // Moved only after Reflect is done, since the writer holds a pointer to `entry`.
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    return node;
}

}  // namespace

// Walks depth first with its own stack, so a deep tree does not use up the call stack. For a root
// with children A and B, A is pushed, finished and moved into the root's `children`, then B
// likewise, which keeps sibling order and so the meaning of index paths.
json WriteObjectTree(GameObject& root, const WriteScope& scope) {
    // One frame per object on the way down; a finished object moves into its parent's "children".
    struct Frame {
        const Transform* transform;
        json node;
        json children;
        size_t nextChild = 0;
    };
    std::vector<Frame> path;
    path.push_back({&root.GetTransform(), WriteObject(root, scope), json::array()});
    while (true) {
        Frame& top = path.back();
        if (top.nextChild < top.transform->ChildCount()) {
            // `nextChild` is advanced before the push, while `top` is still valid, so the walk
            // resumes at the next sibling when this frame is on top again.
            GameObject& child = top.transform->Child(top.nextChild++)->GetGameObject();
            // `top` may move when `path` grows; it is not used past this point.
            path.push_back({&child.GetTransform(), WriteObject(child, scope), json::array()});
            continue;
        }
        // Objects without children get no "children" key at all.
        if (!top.children.empty())
            top.node["children"] = std::move(top.children);
        // The last frame is the root, which has no parent to move into. The explicit move avoids
        // copying the whole tree, as `top` is a reference and not a local value.
        if (path.size() == 1)
            return std::move(top.node);
        // Taken out first, because pop_back destroys the frame that `top` refers to.
        json finished = std::move(top.node);
        path.pop_back();
        path.back().children.push_back(std::move(finished));
    }
}

}  // namespace engine::detail
