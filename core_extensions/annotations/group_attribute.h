#pragma once
// Inspector annotation: folds the annotated field into a group with a prefix text, shown always or only
// while the group is collapsed.

#include <string>
#include <utility>

#include "engine/core/field_attribute.h"

namespace CoreExtensions {

class GroupAttribute final : public engine::FieldAttribute {
public:
    // No prefix, shown always.
    GroupAttribute() = default;
    // Note the flipped default: a group given a prefix shows it only while collapsed unless told otherwise.
    explicit GroupAttribute(std::string appendText, bool showPrefixOnlyWhenNotExpanded = true)
        : prefixText(std::move(appendText)), onlyShowPrefixIfNotExpanded(showPrefixOnlyWhenNotExpanded) {}

    const std::string& PrefixText() const { return prefixText; }
    void SetPrefixText(std::string text) { prefixText = std::move(text); }
    bool OnlyShowPrefixIfNotExpanded() const { return onlyShowPrefixIfNotExpanded; }
    void SetOnlyShowPrefixIfNotExpanded(bool onlyWhenCollapsed) {
        onlyShowPrefixIfNotExpanded = onlyWhenCollapsed;
    }

    std::string Describe() const override {
        return "GroupAttribute(\"" + prefixText + "\", " + (onlyShowPrefixIfNotExpanded ? "true)" : "false)");
    }

    bool operator==(const GroupAttribute&) const = default;

private:
    std::string prefixText;
    bool onlyShowPrefixIfNotExpanded = false;
};

}  // namespace CoreExtensions
