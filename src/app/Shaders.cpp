#include "app/Shaders.h"

namespace lr {

const char* const Shaders::kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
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
uniform float uRim; // 0 for solid surfaces
out vec3 vWorld;
out vec4 vColor;
void main() {
    // Lit per vertex: the shapes are simple and the screen is small, and it keeps software rendering fast.
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 v = normalize(uCamera - world.xyz);
    vec4 albedo = aColor * iColor;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    float specular = pow(max(dot(n, normalize(uSunDirection + v)), 0.0), 32.0) * 0.2;
    vec3 color = albedo.rgb * (ambient + uSunColor * diffuse) + uSunColor * specular;
    float alpha = albedo.a;
    if (uRim > 0.0) {
        float edge = 1.0 - abs(dot(n, v));
        float rim = edge * edge * edge;
        color += vec3(0.6, 0.85, 1.0) * rim * uRim;
        alpha = clamp(alpha + rim * uRim, 0.0, 1.0);
    }
    vWorld = world.xyz;
    vColor = vec4(color, alpha);
    gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::kMeshFragment = R"(#version 300 es
precision highp float;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog; // start and end distance
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float fog = clamp((length(uCamera - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog * fog * (3.0 - 2.0 * fog)), vColor.a);
}
)";

const char* const Shaders::kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    // One triangle over the whole screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0); // at the far plane: drawn where nothing else is
}
)";

const char* const Shaders::kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
in vec3 vRay;
out vec4 fragColor;
void main() {
    float height = normalize(vRay).y;
    float up = clamp(height, 0.0, 1.0);
    vec3 zenith = uSkyColor * 0.78;
    vec3 color = mix(uFogColor, uSkyColor, smoothstep(0.0, 0.22, up));
    color = mix(color, zenith, smoothstep(0.25, 0.9, up));
    // Below the horizon the fog hides the far ground.
    fragColor = vec4(height < 0.0 ? uFogColor : color, 1.0);
}
)";

const char* const Shaders::kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uAdditive; // 1 for glowing particles: the fog fades them out instead of tinting them
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 color = texture(uAtlas, vUv) * vColor;
    float fog = clamp((length(uCamera - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    if (uAdditive > 0.5) {
        fragColor = vec4(color.rgb * color.a * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
    }
}
)";

const char* const Shaders::kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition; // drawable pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;    // pixels from the shape's centre
layout(location = 4) in vec4 aShape;    // half width, half height, corner radius, kind
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const Shaders::kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
out vec4 fragColor;
void main() {
    float kind = vShape.w;
    if (kind < 0.5) {
        // A picture.
        fragColor = texture(uTexture, vUv) * vColor;
    } else if (kind < 1.5) {
        // A rounded rectangle, its edge smoothed over one pixel.
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
    } else {
        // Text: the texture holds coverage.
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    }
}
)";

} // namespace lr
