/*
 * Turns a component's reflected fields into rows of path and text. InspectFields hands a visitor
 * to Reflect; the visitor formats each value, and Row pairs the text with a path built from the
 * records and lists open at that moment. Those are kept on two parallel stacks, pushed by the
 * begin calls and popped by the end calls, so the two must pair up.
 */
#include "engine/core/field_rows.h"

#include <charconv>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

std::string Number(float value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale. It adds no terminating zero, so the string is cut at the returned end
    // pointer.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

std::string Numbers(const float* values, size_t count) {
    std::string text = "(";
    for (size_t i = 0; i < count; ++i)
        text += (i > 0 ? ", " : "") + Number(values[i]);
    return text + ")";
}

// Never changes what it visits: lists report their own size and records are always entered.
class InspectingVisitor final : public FieldVisitor {
public:
    std::vector<InspectedField> rows;

    void Visit(std::string_view name, bool& value) override { Row(name, value ? "true" : "false"); }
    void Visit(std::string_view name, int32_t& value) override { Row(name, std::to_string(value)); }
    void Visit(std::string_view name, float& value) override { Row(name, Number(value)); }
    void Visit(std::string_view name, std::string& value) override { Row(name, "\"" + value + "\""); }
    void Visit(std::string_view name, glm::vec2& value) override { Row(name, Numbers(&value.x, 2)); }
    void Visit(std::string_view name, glm::vec3& value) override { Row(name, Numbers(&value.x, 3)); }
    void Visit(std::string_view name, glm::vec4& value) override { Row(name, Numbers(&value.x, 4)); }
    void Visit(std::string_view name, glm::quat& value) override {
        // Shown as Euler angles in degrees, each from 0 up to but not including 360, instead of
        // the four raw quaternion parts.
        const glm::vec3 euler = EulerFromQuaternion(value);
        Row(name, Numbers(&euler.x, 3));
    }
    void Visit(std::string_view name, TemplateRef& value) override {
        Row(name, value.IsSet() ? value.file : "none");
    }
    void Visit(std::string_view name, SceneEvent& value) override {
        std::string text;
        for (const SceneEventCall& call : value.Calls()) {
            if (!text.empty())
                text += ", ";
            // A call whose target is gone still gets its entry, with "none" in place of the path.
            const GameObject* target = call.target.Get();
            text += (target != nullptr ? target->Path() : std::string("none")) + "." + call.component + "." +
                    call.operation;
        }
        Row(name, text.empty() ? "none" : text);
    }
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        const GameObject* target = reference.TargetObject();
        Row(name, target != nullptr ? target->Path() : "none");
    }
    bool BeginRecord(std::string_view name) override {
        // Path has to run before the pushes: it reads the enclosing level from the back of both
        // stacks and, in a list, advances that list's index.
        prefixes.push_back(Path(name));
        // -1 marks a record, whose fields are joined by name instead of numbered.
        listIndexes.push_back(-1);
        return true;
    }
    void EndRecord() override {
        prefixes.pop_back();
        listIndexes.pop_back();
    }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        prefixes.push_back(Path(name));
        listIndexes.push_back(0);
        return currentSize;
    }
    void EndList() override {
        prefixes.pop_back();
        listIndexes.pop_back();
    }

private:
    std::string Path(std::string_view name) {
        if (!listIndexes.empty() && listIndexes.back() >= 0) {
            // The element's own name is ignored and the index moves on with each call, so Path may
            // run only once per element. With prefix "stages" and index 1, a record becomes
            // "stages[1]" and its field max then becomes "stages[1].max".
            return prefixes.back() + "[" + std::to_string(listIndexes.back()++) + "]";
        }
        if (prefixes.empty() || prefixes.back().empty())
            return std::string(name);
        return prefixes.back() + "." + std::string(name);
    }
    void Row(std::string_view name, std::string value) { rows.push_back({Path(name), std::move(value)}); }

    std::vector<std::string> prefixes;
    std::vector<int> listIndexes;
};

}  // namespace

std::vector<InspectedField> InspectFields(Component& component) {
    InspectingVisitor visitor;
    component.Reflect(visitor);
    // A member of a local variable is not moved implicitly on return; without the move every row
    // would be copied.
    return std::move(visitor.rows);
}

}  // namespace engine
