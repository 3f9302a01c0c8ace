#pragma once
// Ties an inspector annotation to a field of a component by the field's name in its Reflect list. A
// component lists its annotations in a static FieldAnnotations(); inspectors read them, the game ignores
// them.

#include <string>
#include <variant>
#include <vector>

#include "core_extensions/annotations/custom_header_attribute.h"
#include "core_extensions/annotations/group_attribute.h"
#include "core_extensions/annotations/read_only_attribute.h"

namespace CoreExtensions {

using InspectorAnnotation = std::variant<CustomHeaderAttribute, GroupAttribute, ReadOnlyAttribute>;

struct FieldAnnotation {
    std::string field;  // as named in the component's Reflect list
    InspectorAnnotation annotation;

    bool operator==(const FieldAnnotation&) const = default;
};

}  // namespace CoreExtensions
