#pragma once
// The engine's own inspector annotations: the value range of a slider, a least value, a tooltip, and a
// field kept out of the inspector. Like every FieldAttribute they are read by inspectors and the field
// listing; a loader that must refuse a value out of range checks it itself.

#include <charconv>
#include <string>
#include <utility>

#include "engine/core/field_attribute.h"

namespace engine {

// Numbers as the field listing writes them: the shortest text that reads back the same float.
inline std::string ShortestFloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Shown as a slider from `min` to `max`.
class RangeAttribute final : public FieldAttribute {
public:
    RangeAttribute(float min, float max) : min(min), max(max) {}
    std::string Describe() const override {
        return "RangeAttribute(" + ShortestFloatText(min) + ", " + ShortestFloatText(max) + ")";
    }
    bool operator==(const RangeAttribute&) const = default;

    float min;
    float max;
};

// The inspector lets no value below `min` in.
class MinAttribute final : public FieldAttribute {
public:
    explicit MinAttribute(float min) : min(min) {}
    std::string Describe() const override { return "MinAttribute(" + ShortestFloatText(min) + ")"; }
    bool operator==(const MinAttribute&) const = default;

    float min;
};

// A line of help shown while the pointer rests on the field.
class TooltipAttribute final : public FieldAttribute {
public:
    explicit TooltipAttribute(std::string tooltip) : tooltip(std::move(tooltip)) {}
    std::string Describe() const override { return "TooltipAttribute(\"" + tooltip + "\")"; }
    bool operator==(const TooltipAttribute&) const = default;

    std::string tooltip;
};

// Loaded, saved and cloned like any field, but not shown in the inspector.
class HideInInspectorAttribute final : public FieldAttribute {
public:
    std::string Describe() const override { return "HideInInspectorAttribute"; }
    bool operator==(const HideInInspectorAttribute&) const = default;
};

}  // namespace engine
