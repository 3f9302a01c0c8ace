#pragma once
// Lists a component's fields through its Reflect list with what an inspector would show of each: the
// field's kind, its value and its inspector annotations. Made on a freshly created component, the values
// are the defaults every scene starts from; `stonesprint --describe-fields` prints this for every
// component type a scene file can name.

#include <string>
#include <vector>

namespace engine {

class Component;
class ComponentRegistry;

struct DescribedField {
    std::string path;  // as the debug inspector names it: "speed", "stages[1].max"
    // "bool", "int" (enumerations too), "float", "text", "vector2", "vector3", "colour", "rotation",
    // "template", "event", "reference to <type>", "record" or "list".
    std::string type;
    std::string value;                     // as the debug inspector writes it; "" for records and lists
    std::vector<std::string> annotations;  // FieldAttribute::Describe of each, in the order given

    bool operator==(const DescribedField&) const = default;
};

// Never changes the component: lists keep their size and records are always entered.
std::vector<DescribedField> DescribeFields(Component& component);

// Every registered type by name, each made afresh by its factory, one line a field:
//   AI.directionCheckFrequency: float = 0.1 [CustomHeaderAttribute("Movement")]
// A type without fields gets one line with its name alone.
std::string DescribeComponentFields(const ComponentRegistry& registry);

}  // namespace engine
