#pragma once
// Inspector annotation for fields: shown, but not editable.

namespace CoreExtensions {

struct ReadOnlyAttribute {
    bool operator==(const ReadOnlyAttribute&) const = default;
};

}  // namespace CoreExtensions
