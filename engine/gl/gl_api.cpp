#include "engine/gl/gl_api.h"

#include <epoxy/gl.h>

namespace engine {

std::string_view ShaderPreamble(GlApi api) {
    if (api == GlApi::Gles30) {
        // GLES has no default float precision in fragment shaders and none at all for shadow samplers.
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

std::string VersionedShaderSource(GlApi api, std::string_view body) {
    std::string source(ShaderPreamble(api));
    source += body;
    return source;
}

GlApi CurrentGlApi() {
    return epoxy_is_desktop_gl() ? GlApi::Core33 : GlApi::Gles30;
}

}  // namespace engine
