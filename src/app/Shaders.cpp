/*
 * Builds the GLSL sources as plain C strings that a renderer can hand to the GL compiler. The
 * mesh, paint and surface vertex shaders are joined from shared pieces, so that their attribute
 * locations, instance inputs and light uniforms stay the same; the others are single literals. In
 * each pair the vertex shader's outputs must match the fragment shader's inputs by name and type.
 * The joined strings live in file-level std::strings that are never changed, because the public
 * pointers point into them.
 */
#include "app/Shaders.h"

#include <string>

namespace lr {

namespace {

// GLSL ES accepts the version directive only at the very start of a source, so this goes before
// every joined piece, and the raw literals below open with it right after their bracket.
const std::string kVersion = "#version 300 es\n";

// What the lit mesh shaders share: the mesh's vertex attributes, the instance's model matrix, normal matrix and
// tint (as DrawList::Instance lays them out), the view and the light.
const std::string kLitMeshInputs = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uSunDirection; // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
)";

// The lit mesh, and with PAINT defined the same passing the paint's edges on (MeshGeometry::edges).
const std::string kMeshVertexBody = kLitMeshInputs + R"(uniform float uRim; // 0 for solid surfaces
uniform vec3 uFogColor;
uniform vec2 uFog; // start and end distance
out vec4 vColor;
#ifdef PAINT
layout(location = 11) in vec2 aEdge;
out vec2 vEdge;
#endif
void main() {
#ifdef PAINT
    vEdge = aEdge;
#endif
    // Lit per vertex: the shapes are simple and the screen is small, and it keeps software rendering fast.
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 v = normalize(uCamera - world.xyz);
    vec4 albedo = aColor * iColor;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    // The highlight's power of 32 by five squarings: a software renderer's pow is a costly series.
    float highlight = max(dot(n, normalize(uSunDirection + v)), 0.0);
    highlight *= highlight;
    highlight *= highlight;
    highlight *= highlight;
    highlight *= highlight;
    float specular = highlight * highlight * 0.2;
    vec3 color = albedo.rgb * (ambient + uSunColor * diffuse) + uSunColor * specular;
    // A vertex alpha above 1 marks a lamp: it shines by itself, fully at 2.
    color = mix(color, albedo.rgb, clamp(aColor.a - 1.0, 0.0, 1.0));
    float alpha = min(aColor.a, 1.0) * iColor.a;
    if (uRim > 0.0) {
        float edge = 1.0 - abs(dot(n, v));
        float rim = edge * edge * edge;
        color += vec3(0.6, 0.85, 1.0) * rim * uRim;
        alpha = clamp(alpha + rim * uRim, 0.0, 1.0);
    }
    // Fogged per vertex too: the fragments then only pass the colour on.
    float fog = clamp((length(uCamera - world.xyz) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    vColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), alpha);
    gl_Position = uViewProjection * world;
}
)";

// Without PAINT the preprocessor drops `aEdge` and `vEdge`, so this program needs no attribute at
// location 11.
const std::string kMeshVertexSource = kVersion + kMeshVertexBody;
// The define has to follow the version line and come before the body that tests it. The paint
// program is then placed and lit by the very same code as the mesh.
const std::string kPaintVertexSource = kVersion + "#define PAINT 1\n" + kMeshVertexBody;

// Fog runs from 0 at uFog.x to 1 at uFog.y and is then eased: with a range of 50 to 150, a point
// 75 away gives 0.25, eased to about 0.16. The 1e-3 floor avoids a division by zero when start and
// end are equal. A mesh spanning -0.5 to 0.5 in x and z gets texture coordinates from 0 to 1
// before the scale and offset. The alpha of the vertex and instance colours is dropped, as the
// fragment shader writes opaque pixels.
const std::string kSurfaceVertexSource = kVersion + kLitMeshInputs + R"(uniform vec3 uFogColor;
uniform vec2 uFog; // start and end distance
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
out vec2 vUv;
out vec3 vLight; // the lit tint the texture is multiplied by
out float vFog;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vLight = (aColor * iColor).rgb * (ambient + uSunColor * diffuse);
    // The mesh's own x and z: a plane's width and length, each from 0 to 1.
    vUv = (aPosition.xz + 0.5) * uTextureScale + uTextureOffset;
    float fog = clamp((length(uCamera - world.xyz) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    vFog = fog * fog * (3.0 - 2.0 * fog);
    gl_Position = uViewProjection * world;
}
)";

} // namespace

// Points into the string joined above, so it is set during start-up and must stay below that
// string in the file. Static initialisers of other source files may run earlier and would then
// read null. In the shader, a normal pointing up takes the sky's ambient, one pointing down the
// ground's, and a level one half of each. A vertex alpha of 1.5 gives a half-lit lamp that is
// still fully opaque. The rim is 0 where the surface faces the camera and strongest at the
// outline; abs() treats back faces alike.
const char* const Shaders::kMeshVertex = kMeshVertexSource.c_str();

// Alpha goes through as well, so a translucent tint or rim takes effect only with blending on.
const char* const Shaders::kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Set at start-up like kMeshVertex, with the same need to stay below its string.
const char* const Shaders::kPaintVertex = kPaintVertexSource.c_str();

const char* const Shaders::kPaintFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vEdge; // across from the strip's middle, and the paint's half width: world units
out vec4 fragColor;
void main() {
    // The world units one pixel spans across the strip, so that the edge fades over a pixel near and far.
    float perPixel = max(length(vec2(dFdx(vEdge.x), dFdy(vEdge.x))), 1e-6);
    float halfWidth = vEdge.y / perPixel; // pixels
    // Paint thinner than a pixel is spread over one, and fainter by as much, so that far lines neither break up
    // nor flicker.
    float reach = max(halfWidth, 0.5);
    float coverage = clamp(reach + 0.5 - abs(vEdge.x) / perPixel, 0.0, 1.0) * (halfWidth / reach);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Needs its string built first, as kMeshVertex does.
const char* const Shaders::kSurfaceVertex = kSurfaceVertexSource.c_str();

// The water offsets are the same for every fragment of a draw, so taking their fraction makes no
// seam; the texture must wrap by repeating for the jump from 1 back to 0 to be unseen. At a speed
// of 0.25 and a time of 6, the first layer is moved by 0.5 (from 1.5) and the second by 0.9. The
// second also runs at 0.7 of the scale along the height and is shifted sideways, so the two do not
// line up. Fog is mixed in after the light, so full fog hides the lighting too.
const char* const Shaders::kSurfaceFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uWater;     // 1 for water
uniform float uFlowSpeed; // texture heights per second
uniform highp float uTime; // seconds
uniform highp vec3 uFogColor;
in vec2 vUv;
in vec3 vLight;
in float vFog;
out vec4 fragColor;
void main() {
    vec3 texel = texture(uTexture, vUv).rgb;
    if (uWater > 0.5) {
        // Two layers flowing at different rates, so that the ripples shift as they move.
        // The texture repeats every unit, so only the fractions matter, which keeps long runs precise.
        vec3 near = texture(uTexture, vUv + vec2(0.0, fract(uTime * uFlowSpeed))).rgb;
        vec3 far = texture(uTexture, vUv * vec2(1.0, 0.7) + vec2(0.37, fract(uTime * uFlowSpeed * 0.6))).rgb;
        texel = mix(near, far, 0.45);
    }
    fragColor = vec4(mix(texel * vLight, uFogColor, vFog), 1.0);
}
)";

// Unprojects each corner at the near and far planes, and the difference is the view ray. Both
// points need their own division by w, or a perspective view would bend the ray. With `up` as the
// sine of the ray's elevation, the fog colour gives way to the sky colour by 0.22 (about 13
// degrees), and the darkening overhead runs from 0.25 to 0.9. Since z equals w the depth is
// exactly 1, so against a depth buffer cleared to 1 the depth test must let equal values pass.
const char* const Shaders::kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner; // clip space
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
out vec3 vColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(aCorner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
    vec3 ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    float up = clamp(normalize(ray).y, 0.0, 1.0);
    // The fog at the horizon and below it (where it hides the far ground), the sky above, darker overhead.
    vec3 zenith = uSkyColor * 0.78;
    vec3 color = mix(uFogColor, uSkyColor, smoothstep(0.0, 0.22, up));
    vColor = mix(color, zenith, smoothstep(0.25, 0.9, up));
    gl_Position = vec4(aCorner, 1.0, 1.0); // at the far plane: drawn where nothing else is
}
)";

// The colour is only interpolated between corners here, so a coarser grid makes a coarser
// gradient.
const char* const Shaders::kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. The fog is linear here, without
// the easing that the meshes and surfaces use, and is applied in the fragment shader because its
// effect depends on the blend mode.
const char* const Shaders::kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec2 uFog; // start and end distance
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = clamp((length(uCamera - aPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
uniform vec3 uFogColor;
uniform float uAdditive; // 1 for glowing particles: the fog fades them out instead of tinting them
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 color = texture(uAtlas, vUv) * vColor;
    float fog = vFog;
    if (uAdditive > 0.5) {
        fragColor = vec4(color.rgb * color.a * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
    }
}
)";

// Maps pixels to clip space and turns y over: on an 800 by 600 screen, (200, 150) becomes (-0.5,
// 0.5). `aShape` and `aRim` describe the whole shape, so the corners of a quad must carry equal
// values, or interpolation would vary them across it.
const char* const Shaders::kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition; // drawable pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;    // pixels from the shape's centre
layout(location = 4) in vec4 aShape;    // half width, half height, corner radius, kind
layout(location = 5) in float aRim;     // pixels of a rounded rectangle's edge that are its light rim
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vRim;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vRim = aRim;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The UI's three looks are three programs, not one with a branch: a software renderer runs every branch for
// every pixel.
const char* const Shaders::kUiPictureFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// `d` is the signed distance to the outline in pixels, negative inside. For half sizes of 50 by 20
// and a radius of 8, the point (50, 0) gives q = (8, -12) and d = 0, so its alpha is halved. With
// a rim of 2, the change from white rim to panel colour is halfway at d = -2. The step() turns the
// rim off at width 0; without it the smoothed edge pixels would still be mixed with white.
const char* const Shaders::kUiPanelFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vRim;
out vec4 fragColor;
void main() {
    // A rounded rectangle, its edge smoothed over one pixel, and inside its edge a light rim `vRim` wide.
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float inside = mix(1.0, clamp(0.5 - d - vRim, 0.0, 1.0), step(0.001, vRim));
    vec4 color = mix(vec4(1.0, 1.0, 1.0, 0.55 * vColor.a), vColor, inside);
    fragColor = vec4(color.rgb, color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// The result is straight alpha, so the colour is divided by the combined alpha that blending
// multiplies in again. With text coverage 0.5, shadow coverage 1, a shadow opacity of 0.6 and an
// opaque tint, alpha is 0.5 + 0.6 * 0.5 = 0.8 and the tint is scaled by 0.625. The 1e-4 floor
// avoids 0 / 0 where there is neither text nor shadow.
const char* const Shaders::kUiTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uShadow; // the shadow's opacity, of the text's
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // The texture holds the text's coverage in red and its shadow's, a little lower, in green: the text over a
    // black shadow.
    vec2 coverage = texture(uTexture, vUv).rg;
    float text = coverage.r * vColor.a;
    float alpha = text + coverage.g * uShadow * vColor.a * (1.0 - text);
    fragColor = vec4(vColor.rgb * (text / max(alpha, 1e-4)), alpha);
}
)";

} // namespace lr
