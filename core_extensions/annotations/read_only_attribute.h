#pragma once
// Inspector annotation for fields: shown, but not editable.

#include <string>

#include "engine/core/field_attribute.h"

namespace CoreExtensions {

class ReadOnlyAttribute final : public engine::FieldAttribute {
public:
    // Named with its namespace: the game has a marker of its own by the same name.
    std::string Describe() const override { return "CoreExtensions::ReadOnlyAttribute"; }

    bool operator==(const ReadOnlyAttribute&) const = default;
};

}  // namespace CoreExtensions
