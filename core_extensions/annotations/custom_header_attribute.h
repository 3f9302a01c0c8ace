/*
 * Holds a header's text and title flag as an editable value that can be compared and described as
 * text.
 */
#pragma once
// Inspector annotation: a header shown above the annotated field, plain or as a title.

#include <string>
#include <utility>

#include "engine/core/field_attribute.h"

namespace CoreExtensions {

class CustomHeaderAttribute final : public engine::FieldAttribute {
public:
    explicit CustomHeaderAttribute(std::string name, bool isTitle = false)
        : name(std::move(name)), isTitle(isTitle) {}

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    bool IsTitle() const { return isTitle; }
    void SetIsTitle(bool title) { isTitle = title; }

    // Writes the flag only when set: name Setup gives CustomHeaderAttribute("Setup"), and as a
    // title CustomHeaderAttribute("Setup", true).
    std::string Describe() const override {
        return "CustomHeaderAttribute(\"" + name + "\"" + (isTitle ? ", true)" : ")");
    }

    bool operator==(const CustomHeaderAttribute&) const = default;

private:
    std::string name;
    bool isTitle;
};

}  // namespace CoreExtensions
