#pragma once
// Reads a component's fields through its Reflect list as (path, text) rows, for the debug inspector and
// for log lines: "speed" = "2.25", "stages[1].max" = "9", "target" = "Level/Spawn".

#include <string>
#include <vector>

namespace engine {

class Component;

struct InspectedField {
    std::string path;   // field name, with ".name" for records and "[i]" for list elements
    std::string value;  // the value as text; references as the target's object path, or "none"
    bool operator==(const InspectedField&) const = default;
};

std::vector<InspectedField> InspectFields(Component& component);

}  // namespace engine
