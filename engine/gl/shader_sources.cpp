/*
 * Holds the GLSL text of the renderer's programs as constants, each a name, a vertex stage and a
 * fragment stage. A vertex stage's outputs reach its fragment stage by matching name and type, so
 * both must change together. kShadowDepth and kSurface are linked through the shadow map: both
 * need the same uLightViewProjection, or the surface compares its depth with the wrong texels. The
 * header has to stay included, since its extern declarations give these const objects external
 * linkage.
 */
#include "engine/gl/shader_sources.h"

namespace engine::shaders {

// Scaling x by 2 gives the cofactor diagonal (1, 2, 2), so a normal (1, 1, 0) becomes (1, 2, 0),
// square to the stretched surface; its length is off, hence the normalize per pixel. Points
// outside the shadow box count as lit. With strength 0.8, a fully shadowed pixel keeps 0.2 of the
// sun and a half-covered one 0.6. Ambient runs from 0.55 facing down to 1.0 facing up. The
// highlight is multiplied by the shadowed diffuse, so it vanishes in full shadow. uLightDirection
// points away from the sun and is used as given, so it must have unit length.
const ShaderSource kSurface{"Surface",
                            R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uTextureTransform;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals under any scale without an inverse per vertex; a mirroring
    // model flips them back with the determinant's sign.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cross(m[1], m[2])));
    vWorldPosition = world.xyz;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)",
                            R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform float uHasTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform float uGlossiness;
uniform float uLit;
uniform float uFlat;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
layout(location = 0) out vec4 fragColor;

// Gamma 2 instead of the exact curve: a square and a square root are far cheaper per pixel, which counts
// on a software renderer, and the difference does not show on flat colours.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(c); }

float Lightness() {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0)
        return 1.0;
    // Four filtered comparisons a texel apart: sixteen texels blended, a soft edge without stair steps.
    vec2 texel = uShadowTexel;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
    vec4 albedo = uColor;
    // Most surfaces are flat colours: a sample of a white texel would cost every pixel for nothing.
    if (uHasTexture > 0.5)
        albedo *= texture(uMainTexture, vUv);
    if (uLit < 0.5) {
        fragColor = albedo;
        return;
    }
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    // Flat shading: the face's own normal from the screen-space slope of the surface, turned to the eye.
    // Where the slope says nothing (a surface seen edge-on, a degenerate slope on a huge face), the mesh's
    // own normal stands in; a zero or undefined normal would light the pixel black.
    vec3 faceNormal = cross(dFdx(vWorldPosition), dFdy(vWorldPosition));
    float faceLength = length(faceNormal);
    vec3 normal = uFlat > 0.5 && faceLength > 1e-20 ? faceNormal / faceLength : normalize(vNormal);
    if (dot(normal, toCamera) < 0.0)
        normal = -normal;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(normal, toLight), 0.0);
    if (diffuse > 0.0)
        diffuse *= Lightness();
    // Sky from above, a little bounce from the ground below: shadows stay cool and never black.
    vec3 ambient = uAmbientColor * (0.775 + 0.225 * normal.y);
    vec3 color = ToLinear(albedo.rgb) * (ambient + uLightColor * diffuse);
    if (uGlossiness > 0.0) {
        vec3 halfway = normalize(toLight + toCamera);
        float highlight = max(dot(normal, halfway), 0.0);
        // A cheap tight lobe: the eighth power, squared once more for glossier surfaces.
        highlight *= highlight;
        highlight *= highlight;
        highlight *= highlight;
        highlight = mix(highlight, highlight * highlight, uGlossiness);
        color += uLightColor * (highlight * uGlossiness * 0.5 * diffuse);
    }
    fragColor = vec4(ToDisplay(color), albedo.a);
}
)"};

// Places vertices with the same model matrix columns and the same order of products as kSurface,
// so caster and receiver depths agree. Depth comes from gl_Position through the rasterizer; the
// white output carries no information. Normals and texture coordinates are not read, so a mesh
// layout that supplies them still fits.
const ShaderSource kShadowDepth{"ShadowDepth",
                                R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)",
                                R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)"};

// The corners are expected at -0.5 and 0.5, so aCenterSize.w is the full width of the quad: size 2
// puts its edges 1 unit from the centre. vCorner then runs from -1 to 1 and maps back to 0 to 1
// for the texture. With uRound at 1, alpha is untouched up to radius 0.75 and reaches zero at
// radius 1, which cuts off the quad's corners; at 0 the whole square shows. Nearly transparent
// pixels are discarded and so write neither colour nor depth.
const ShaderSource kParticle{"Particle",
                             R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aCenterSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                             R"(
in vec2 vCorner;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform float uRound;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = vColor * uColor * texture(uMainTexture, vCorner * 0.5 + 0.5);
    // Without a texture of its own a particle is a soft round flake.
    float edge = 1.0 - smoothstep(0.75, 1.0, length(vCorner));
    color.a *= mix(1.0, edge, uRound);
    if (color.a <= 0.004)
        discard;
    fragColor = color;
}
)"};

// Positions are already in world space, so there is no model matrix. Colour belongs to each
// vertex, so a line whose ends differ fades from one to the other, and it reaches the output
// without lighting or gamma conversion.
const ShaderSource kLine{"Line",
                         R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                         R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)"};

// uProjection alone maps the 2D positions to clip space, at a fixed z of 0. The texture is
// multiplied in for every pixel, so a plain coloured shape needs coordinates that land on a white
// texel.
const ShaderSource kGui{"Gui",
                        R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)",
                        R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)"};

}  // namespace engine::shaders
