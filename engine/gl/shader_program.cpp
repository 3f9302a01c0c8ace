/*
 * Turns a pair of GLSL sources into a linked program and feeds it uniforms. Build puts the version
 * line in front of each source, compiles both stages and links them, and it hands out an object
 * only when every step succeeded. After that, Use binds the program and the Set overloads write
 * values through Location, which remembers what the driver answered.
 */
#include "engine/gl/shader_program.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

// The reported length counts the terminating zero, so 0 or 1 means an empty log. The buffer keeps
// at least one zero byte, which makes the string valid even when the driver writes nothing.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string message(text.data());
    // One line: the driver's message may span several.
    for (char& c : message) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    return message;
}

// Returns 0 on failure with the reason in `problem`, and leaves `problem` untouched on success.
// The log has to be read before the shader is deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string& problem) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != GL_TRUE) {
        problem = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  " shader does not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const ShaderSource& source, GlApi api) {
    std::string problem;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VersionedShaderSource(api, source.vertex), problem);
    // Skipped once the vertex stage has failed, so `problem` holds the message of the first
    // failing stage only.
    const GLuint fragment =
        vertex != 0 ? Compile(GL_FRAGMENT_SHADER, VersionedShaderSource(api, source.fragment), problem) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0)
            glDeleteShader(vertex);
        Log::Error("Shader program '" + std::string(source.name) + "': " + problem);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; the driver frees it together with the program, so
    // neither exit below has shaders to clean up.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        Log::Error("Shader program '" + std::string(source.name) +
                   "' does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::string(source.name), program));
}

ShaderProgram::~ShaderProgram() {
    if (program != 0)
        glDeleteProgram(program);
}

void ShaderProgram::Use() const {
    glUseProgram(program);
}

int32_t ShaderProgram::Location(std::string_view uniform) {
    auto found = locations.find(std::string(uniform));
    if (found != locations.end())
        return found->second;
    const std::string key(uniform);
    const GLint location = glGetUniformLocation(program, key.c_str());
    // A missing uniform's -1 is stored as well, so the driver is asked once per name. Entries stay
    // valid because the program is never linked again.
    locations.emplace(key, location);
    return location;
}

// glUniform calls write to the program currently in use, so call Use first, here and for the other
// overloads. Samplers take this overload too, with the texture unit as the value.
void ShaderProgram::Set(std::string_view uniform, int32_t value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniform1i(location, value);
}
void ShaderProgram::Set(std::string_view uniform, float value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniform1f(location, value);
}
void ShaderProgram::Set(std::string_view uniform, const glm::vec2& value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniform2fv(location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const glm::vec3& value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniform3fv(location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const glm::vec4& value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniform4fv(location, 1, glm::value_ptr(value));
}
// GL_FALSE means no transpose: glm already stores matrices column by column, as GLSL expects.
void ShaderProgram::Set(std::string_view uniform, const glm::mat4& value) {
    if (const GLint location = Location(uniform); location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
