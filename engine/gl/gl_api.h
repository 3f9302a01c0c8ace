#pragma once
// Which flavour of OpenGL a context speaks. Every shader is kept in one source without a version line;
// the line (and the precision GLES asks for) is chosen when the program is built for the context at hand.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class GlApi : int32_t { Core33 = 0, Gles30 = 1 };

// The lines that open every shader for `api`: "#version 330 core", or "#version 300 es" with precisions.
std::string_view ShaderPreamble(GlApi api);
// `body` behind the preamble of `api`.
std::string VersionedShaderSource(GlApi api, std::string_view body);
// The API of the context current on this thread.
GlApi CurrentGlApi();

}  // namespace engine
