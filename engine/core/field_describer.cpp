/*
 * Lists a component's fields as rows of path, kind, value and annotations, and prints such rows
 * for every registered type it can create. DescribingVisitor collects all but the values during
 * one Reflect call; DescribeFields then takes the values from InspectFields and pairs the two
 * lists by path. Both passes run over the same component, so its Reflect must name the same fields
 * in the same order each time.
 */
#include "engine/core/field_describer.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_rows.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

// Gathers the kind and annotations of every row in the order the inspector's rows come; the values are
// the inspector's own (InspectFields), so both always show a field the same way.
class DescribingVisitor final : public FieldVisitor {
public:
    std::vector<DescribedField> rows;

    // Annotations arrive before their field, so they wait in `pending` until the next row takes
    // them. One placed on a list or record goes to that container's own row, not to its first
    // element.
    void Annotate(const FieldAttribute& attribute) override { pending.push_back(attribute.Describe()); }

    void Visit(std::string_view name, bool&) override { Row(name, "bool"); }
    void Visit(std::string_view name, int32_t&) override { Row(name, "int"); }
    void Visit(std::string_view name, float&) override { Row(name, "float"); }
    void Visit(std::string_view name, std::string&) override { Row(name, "text"); }
    void Visit(std::string_view name, glm::vec2&) override { Row(name, "vector2"); }
    void Visit(std::string_view name, glm::vec3&) override { Row(name, "vector3"); }
    void Visit(std::string_view name, glm::vec4&) override { Row(name, "colour"); }
    void Visit(std::string_view name, glm::quat&) override { Row(name, "rotation"); }
    void Visit(std::string_view name, TemplateRef&) override { Row(name, "template"); }
    void Visit(std::string_view name, SceneEvent&) override { Row(name, "event"); }
    void VisitReference(std::string_view name, ReferenceField& reference) override {
        Row(name, "reference to " + std::string(reference.TypeName()));
    }
    bool BeginRecord(std::string_view name) override {
        Container(name, "record", -1);
        return true;
    }
    void EndRecord() override { Close(); }
    size_t BeginList(std::string_view name, size_t currentSize) override {
        Container(name, "list", 0);
        // Handing back the current size leaves the list as long as it was.
        return currentSize;
    }
    void EndList() override { Close(); }

private:
    std::string Path(std::string_view name) {
        // An index of 0 or more means the innermost container is a list, whose elements are
        // numbered and their names ignored; -1 marks a record. Inside "stages" the second record
        // becomes "stages[1]", and its field "max" becomes "stages[1].max".
        if (!listIndexes.empty() && listIndexes.back() >= 0)
            return prefixes.back() + "[" + std::to_string(listIndexes.back()++) + "]";
        if (prefixes.empty() || prefixes.back().empty())
            return std::string(name);
        return prefixes.back() + "." + std::string(name);
    }
    void Row(std::string_view name, std::string type) {
        rows.push_back({Path(name), std::move(type), {}, std::move(pending)});
        // A moved-from vector has no promised content, so it is emptied before the next field's
        // annotations come in.
        pending.clear();
    }
    void Container(std::string_view name, const char* type, int firstIndex) {
        // The path has to be built before the push below, while the parent is still the innermost
        // container.
        std::string path = Path(name);
        rows.push_back({path, type, {}, std::move(pending)});
        pending.clear();
        prefixes.push_back(std::move(path));
        listIndexes.push_back(firstIndex);
    }
    void Close() {
        prefixes.pop_back();
        listIndexes.pop_back();
    }

    std::vector<std::string> pending;
    std::vector<std::string> prefixes;
    std::vector<int> listIndexes;
};

}  // namespace

std::vector<DescribedField> DescribeFields(Component& component) {
    DescribingVisitor visitor;
    component.Reflect(visitor);
    std::vector<DescribedField> rows = std::move(visitor.rows);
    // Leaves come in the same order from both visitors; records and lists have no value of their own.
    const std::vector<InspectedField> values = InspectFields(component);
    size_t next = 0;
    for (DescribedField& row : rows) {
        if (row.type == "record" || row.type == "list")
            continue;
        // On a mismatch `next` stays put: the row keeps an empty value, and the waiting value can
        // still meet its own row further on.
        if (next < values.size() && values[next].path == row.path)
            row.value = values[next++].value;
    }
    return rows;
}

std::string DescribeComponentFields(const ComponentRegistry& registry) {
    std::string text;
    for (const std::string& typeName : registry.Names()) {
        std::unique_ptr<Component> component = registry.Create(typeName);
        if (component == nullptr)
            continue;
        const std::vector<DescribedField> fields = DescribeFields(*component);
        if (fields.empty())
            text += typeName + "\n";
        for (const DescribedField& field : fields) {
            text += typeName + "." + field.path + ": " + field.type;
            // Records and lists have no value, so their lines end after the kind, before any
            // annotations.
            if (!field.value.empty())
                text += " = " + field.value;
            for (const std::string& annotation : field.annotations)
                text += " [" + annotation + "]";
            text += "\n";
        }
    }
    return text;
}

}  // namespace engine
