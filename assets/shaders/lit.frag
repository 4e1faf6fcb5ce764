#version 300 es
// Lambert lighting from up to four lights (directional: w = 0, point: w = 1) plus ambient, then linear fog.
precision highp float;

const int kMaxLights = 4;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;

uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightVector[kMaxLights];  // directional: direction of travel; point: position
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
uniform float uFogEnabled;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight;
        float attenuation = 1.0;
        if (uLightVector[i].w == 0.0) {
            toLight = -normalize(uLightVector[i].xyz);
        } else {
            vec3 offset = uLightVector[i].xyz - vWorldPosition;
            float d = length(offset);
            toLight = offset / max(d, 1e-4);
            float falloff = clamp(1.0 - d / max(uLightRange[i], 1e-4), 0.0, 1.0);
            attenuation = falloff * falloff;
        }
        light += uLightColor[i] * max(dot(n, toLight), 0.0) * attenuation;
    }
    vec3 color = albedo.rgb * light;
    if (uFogEnabled > 0.5) {
        float distanceToEye = length(vWorldPosition - uCameraPosition);
        float fog = clamp((distanceToEye - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(color, albedo.a);
}
