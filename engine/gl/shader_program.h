#pragma once
// A linked GPU program built from one vertex and one fragment source (without version lines) for the
// current context's API. A source that fails to compile or link gives one error line naming the program
// and the driver's message, and no program.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/gl/gl_api.h"

namespace engine {

struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

class ShaderProgram {
public:
    // Null after one error line. Needs a current context.
    static std::unique_ptr<ShaderProgram> Build(const ShaderSource& source, GlApi api);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& Name() const { return name; }
    uint32_t Handle() const { return program; }
    void Use() const;
    // -1 for a uniform the program does not have (the driver may drop unused ones); setters ignore -1.
    int32_t Location(std::string_view uniform);

    void Set(std::string_view uniform, int32_t value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, const glm::vec2& value);
    void Set(std::string_view uniform, const glm::vec3& value);
    void Set(std::string_view uniform, const glm::vec4& value);
    void Set(std::string_view uniform, const glm::mat4& value);

private:
    ShaderProgram(std::string name, uint32_t program) : name(std::move(name)), program(program) {}

    std::string name;
    uint32_t program = 0;
    std::unordered_map<std::string, int32_t> locations;
};

}  // namespace engine
