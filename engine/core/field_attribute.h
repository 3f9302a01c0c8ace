#pragma once
// The base of inspector annotations: data put on a field where its Reflect list names it, for inspectors
// and the field listing (`stonesprint --describe-fields`) to read. An annotation changes nothing the field
// does while the game runs.
//
//   visitor.Field("minPunchSight", minPunchSight, engine::RangeAttribute(-1.0f, 1.0f));

#include <string>

namespace engine {

class FieldAttribute {
public:
    virtual ~FieldAttribute() = default;

    // The annotation as the field listing shows it, its type name with its values:
    // `RangeAttribute(-1, 1)`, `CustomHeaderAttribute("Movement")`.
    virtual std::string Describe() const = 0;

    bool operator==(const FieldAttribute&) const = default;
};

}  // namespace engine
