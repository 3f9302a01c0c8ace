#pragma once
// The ready-made rows of the debug overlay. Vectors read "X:1.5 Y:-2" ("X:1 Y:0.5 Z:-2" with z), their
// numbers with "." whatever the device, so the columns line up the same everywhere.

#include <string>

#include <glm/glm.hpp>

#include "core_extensions/debug/generic_gui.h"

namespace CoreExtensions {

class BoolGUI final : public GenericGUI<bool> {
public:
    using GenericGUI<bool>::GenericGUI;
};

class IntGUI final : public GenericGUI<int32_t> {
public:
    using GenericGUI<int32_t>::GenericGUI;
};

class FloatGUI final : public GenericGUI<float> {
public:
    using GenericGUI<float>::GenericGUI;
};

class StringGUI final : public GenericGUI<std::string> {
public:
    using GenericGUI<std::string>::GenericGUI;
};

class Vector2GUI final : public GenericGUI<glm::vec2> {
public:
    using GenericGUI<glm::vec2>::GenericGUI;

protected:
    std::string GetValue() override;
};

class Vector3GUI final : public GenericGUI<glm::vec3> {
public:
    using GenericGUI<glm::vec3>::GenericGUI;

protected:
    std::string GetValue() override;
};

std::string Vector2Text(const glm::vec2& value);
std::string Vector3Text(const glm::vec3& value);

}  // namespace CoreExtensions
