#pragma once
// The game's own inspector marker: a racer's state flag shown while a level is tuned, never edited there.

#include <string>

#include "engine/core/field_attribute.h"

class ReadOnlyAttribute final : public engine::FieldAttribute {
public:
    std::string Describe() const override { return "ReadOnlyAttribute"; }

    bool operator==(const ReadOnlyAttribute&) const = default;
};
