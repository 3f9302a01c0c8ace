/*
 * Fills a component from its JSON node by acting as the visitor that the component's Reflect runs
 * over its fields. Each visited field is looked up by name in the current record, or by position
 * in the current list, then checked for kind and range before it is stored; a field absent from
 * the file keeps its value. A stack of contexts follows nested records and lists, and supplies the
 * labels in error messages. References are resolved against the tops, registry and externals of
 * the ReferenceScope. Keys that no visit asked for are refused as each record closes, and for the
 * component itself after Reflect returns.
 */
#include "engine/core/detail/scene_reader.h"

#include "engine/core/detail/scene_event_json.h"

#include <charconv>
#include <set>

#include "engine/core/asset_path.h"
#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_loader.h"
#include "engine/core/hex_color.h"
#include "engine/core/json_numbers.h"
#include "engine/core/reflect.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// The top of `contexts` is where the next field is looked up, so each pushed context must be
// popped by its own End call. Contexts point into the component's JSON, which must stay alive and
// unchanged while the reader is in use.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const json& componentNode, const ReferenceScope& scope) : scope(scope) {
        // "type" and "enabled" sit beside the fields in the node but are not visited by name here,
        // so they start out as known; otherwise CheckUnknown would refuse them.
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
            // A number written with a decimal point, such as 2.0, is parsed as floating point and
            // refused, even though its value is whole.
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
            value = ReadFloat(*node, "field '" + Label(name) + "'");
        }
    }
    void Visit(std::string_view name, std::string& value) override {
        if (const json* node = Take(name)) {
            if (!node->is_string())
                Mismatch(name, "a text", *node);
            value = node->get<std::string>();
        }
    }
    // The vector overloads pass the address of x and rely on glm storing the components one after
    // another.
    void Visit(std::string_view name, glm::vec2& value) override { ReadVector(name, &value.x, 2); }
    void Visit(std::string_view name, glm::vec3& value) override { ReadVector(name, &value.x, 3); }
    void Visit(std::string_view name, glm::vec4& value) override {
        // Looks without taking, since a vec4 may be a colour text or a list of four numbers.
        // ReadVector does its own Take, so taking up front would use up two elements when the vec4
        // is inside a list.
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
        if (const json* node = Take(name)) {
            std::string problem;
            const auto rotation = ReadRotation(*node, "field '" + Label(name) + "'", problem);
            // Without a rotation there are two cases: a filled `problem` already names the field
            // and is reported as it is, while an empty one means the node has the wrong shape.
            if (!rotation && !problem.empty())
                FailLoad(problem);
            if (!rotation)
                Mismatch(name, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", *node);
            value = *rotation;
        }
    }
    // Null clears the reference, and an empty text is stored unchecked. The folder check runs only
    // when the scope has an assets directory and TemplateFilePath returned a file.
    void Visit(std::string_view name, TemplateRef& value) override {
        if (const json* node = Take(name)) {
            if (node->is_null()) {
                value = {};
                return;
            }
            if (!node->is_string())
                Mismatch(name, "a template file path", *node);
            const std::string text = node->get<std::string>();
            // Placed later by code, but refused now: a path out of the assets folder is never a template.
            if (!text.empty()) {
                std::string problem;
                const std::optional<std::string> file = TemplateFilePath(text, problem);
                AssetPathProblem where = AssetPathProblem::None;
                if (file && scope.assetsDirectory != nullptr &&
                    !ResolveAssetPath(*scope.assetsDirectory, *file, &where)) {
                    problem = "the path " + std::string(DescribeAssetPathProblem(where));
                }
                if (!problem.empty())
                    FailAt(name, "template '" + text + "': " + problem);
            }
            // Keeps the text as the file wrote it, not the path that TemplateFilePath derived from
            // it.
            value.file = text;
        }
    }
    void Visit(std::string_view name, SceneEvent& value) override { ReadSceneEvent(name, value); }
    // An absent key leaves the target alone, whereas an explicit null clears it. Other texts pass
    // through parsing, the object lookup and the choice of target on that object, and each stage
    // fails with its own message. `tops` and `registry` must be set in the scope for this.
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        const json* node = Take(name);
        if (node == nullptr)
            return;
        if (node->is_null()) {
            reference.SetTarget(nullptr);
            return;
        }
        if (!node->is_string())
            Mismatch(name, "a path to an object", *node);
        const std::string text = node->get<std::string>();
        // Tested before parsing, because ParseReferenceText would split "$ext:3" at its colon into
        // a path and a type. Without externals the text is treated as an ordinary reference.
        if (scope.externals != nullptr && text.starts_with(kExternal)) {
            ReadExternal(name, text, reference);
            return;
        }
        const auto parsed = ParseReferenceText(text);
        if (!parsed) {
            FailAt(name, "malformed reference '" + text +
                             "': expected \"path\", \"path:Type\" or \"path:Type[n]\"");
        }
        GameObject* object = ResolveObjectPath(parsed->path, *scope.tops);
        if (object == nullptr)
            FailAt(name, "broken reference: no object at path '" + std::string(parsed->path) + "'");
        const ReferenceLookup found = FindReferenceTarget(*parsed, *object, reference, *scope.registry);
        if (found.target == nullptr)
            FailAt(name, "broken reference: " + found.problem);
        // The result of SetTarget is not looked at here, since the target was picked through the
        // field's own FirstOn or Fits; ReadExternal has no such step and does test it.
        reference.SetTarget(found.target);
    }
    // False means that no context was pushed, so EndRecord must not follow it. An explicit null is
    // not the same as an absent key and is refused.
    bool BeginRecord(std::string_view name) override {
        const json* node = Take(name);
        if (node == nullptr)
            return false;
        if (!node->is_object())
            Mismatch(name, "an object", *node);
        // The label is built while the outer context is still on top. In a list, Take has just set
        // `lastTaken`, so the record gets its own element's index.
        contexts.push_back({node, Label(name), false, 0, {}});
        return true;
    }
    void EndRecord() override {
        // By now the record's fields have all been visited, so a key missing from `visited` is
        // unknown.
        CheckUnknown(contexts.back());
        contexts.pop_back();
    }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        const json* node = Take(name);
        if (node == nullptr) {
            // Absent: the defaults stay.
            contexts.push_back({nullptr, Label(name), true, 0, {}});
            // The null node makes Take return null for each element while still counting, so
            // existing elements keep their values and labels stay right. EndList pops this context
            // like any other.
            return currentSize;
        }
        if (!node->is_array())
            Mismatch(name, "a list", *node);
        contexts.push_back({node, Label(name), true, 0, {}});
        return node->size();
    }
    void EndList() override { contexts.pop_back(); }
    // A level that loads with a material, mesh or controller missing would play wrong without a word in the
    // file's own line; refusing it whole names the file, object and field.
    void RefuseField(std::string_view name, const std::string& problem) override {
        FailLoad("field '" + Label(name) + "': " + problem);
    }

private:
    // One open record or list. A null `node` stands for a list that the file leaves out; records
    // are pushed only with a real object.
    struct Context {
        const json* node;
        std::string label;
        bool isList;
        size_t nextIndex;
        // Used for records only: the names asked for, whether or not the file has them.
        std::set<std::string, std::less<>> visited;
        // Index of the element handed out last. Label needs it because `nextIndex` has already
        // moved on by the time an error is reported.
        size_t lastTaken = 0;
    };

    // In a list the name is ignored and the index used. For element 2 of list "parts", BeginRecord
    // stores the label "parts[2]", and a field "mass" inside it is then reported as
    // "parts[2].mass". List labels are right only after Take.
    std::string Label(std::string_view name) const {
        const Context& context = contexts.back();
        if (context.isList)
            return context.label + "[" + std::to_string(context.lastTaken) + "]";
        if (context.label.empty())
            return std::string(name);
        return context.label + "." + std::string(name);
    }

    [[noreturn]] void FailAt(std::string_view name, const std::string& problem) const {
        FailLoad("field '" + Label(name) + "': " + problem);
    }
    [[noreturn]] void Mismatch(std::string_view name, const std::string& expected, const json& got) const {
        FailAt(name, "expected " + expected + ", got " + JsonKindName(got));
    }

    // Must find the same node that Take would return next, but without marking the name or
    // advancing the list.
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
            // Past the end of the list the answer is null, and the element keeps the value it had.
            return context.lastTaken < context.node->size() ? &(*context.node)[context.lastTaken] : nullptr;
        }
        // Marked before the lookup, so the set tells what the component lists, not what the file
        // contains.
        context.visited.emplace(name);
        auto found = context.node->find(name);
        return found == context.node->end() ? nullptr : &*found;
    }

    // Checks one level only; nested records are checked by their own EndRecord. Lists and absent
    // nodes have no keys to check.
    void CheckUnknown(const Context& context) const {
        if (context.node == nullptr || !context.node->is_object())
            return;
        for (const auto& [key, value] : context.node->items()) {
            if (context.visited.find(key) == context.visited.end()) {
                const std::string where = context.label.empty() ? key : context.label + "." + key;
                FailLoad("unknown field '" + where + "'");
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
        // Checks the kind of each entry before the first is stored, so a wrong kind leaves the
        // vector untouched.
        for (size_t i = 0; i < count; ++i) {
            if (!(*node)[i].is_number())
                Mismatch(name, "a list of " + std::to_string(count) + " numbers", *node);
        }
        for (size_t i = 0; i < count; ++i)
            components[i] = ReadFloat((*node)[i], "field '" + Label(name) + "'[" + std::to_string(i) + "]");
    }

    // Numbers a float cannot hold would become infinities (and, saved again, null).
    static float ReadFloat(const json& node, const std::string& where) {
        std::string problem;
        const std::optional<float> number = ReadJsonFloat(node, where, &problem);
        if (!number)
            FailLoad(problem);
        return *number;
    }

    // The one place scene-bound events are read: each call names a target object, a component type on it
    // and an operation that component registered.
    void ReadSceneEvent(std::string_view name, SceneEvent& value) {
        const json* node = Take(name);
        if (node == nullptr)
            return;
        if (!node->is_array())
            Mismatch(name, "a list of calls", *node);
        // Cleared only once the node is known to be a list: an absent key keeps the calls the
        // component already has, while an empty list removes them.
        value.Calls().clear();
        const detail::ObjectResolver resolve = [this](const std::string& text) {
            return ResolveEventTarget(text);
        };
        for (size_t i = 0; i < node->size(); ++i) {
            std::string problem;
            auto call = detail::ReadSceneEventCall((*node)[i], value, resolve, problem);
            if (!call)
                FailLoad("field '" + Label(name) + "[" + std::to_string(i) + "]': " + problem);
            value.Calls().push_back(std::move(*call));
        }
    }

    // Takes plain object paths only. The text is not split at a colon, so "Racer:Type" would be
    // looked up as one object name. An external that is not a GameObject gives null through the
    // cast.
    GameObject* ResolveEventTarget(const std::string& text) const {
        if (scope.externals != nullptr && text.starts_with(kExternal))
            return dynamic_cast<GameObject*>(External(text));
        return ResolveObjectPath(text, *scope.tops);
    }

    // The caller must have checked the prefix and that externals exist. All text after the prefix
    // must be a number below the list's size: with 3 externals "$ext:2" is the last one, while
    // "$ext:3" and "$ext:" give null. So does a target that is no longer alive.
    Object* External(const std::string& text) const {
        size_t index = 0;
        auto [where, error] =
            std::from_chars(text.data() + kExternal.size(), text.data() + text.size(), index);
        if (error != std::errc{} || where != text.data() + text.size() || index >= scope.externals->size())
            return nullptr;
        Object* target = (*scope.externals)[index];
        return target != nullptr && target->IsAlive() ? target : nullptr;
    }

    void ReadExternal(std::string_view name, const std::string& text, ReferenceField& reference) {
        Object* target = External(text);
        if (target == nullptr || !reference.SetTarget(target))
            FailAt(name, "broken reference '" + text + "'");
    }

    static constexpr std::string_view kExternal = "$ext:";
    // Held by reference, so the scope must outlive the reader.
    const ReferenceScope& scope;
    std::vector<Context> contexts;
};

}  // namespace

void ReadComponentFields(Component& component, const json& node, const ReferenceScope& scope) {
    JsonFieldReader reader(node, scope);
    // Reflect must run before the check, because its visits are what mark keys as known. If either
    // throws, fields read up to then stay changed in the component.
    component.Reflect(reader);
    reader.CheckNoUnknownFields();
}

}  // namespace engine::detail
