#version 300 es
// UI overlay: screen pixels (origin bottom-left) to clip space, no depth.
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform vec2 uScreenSize;
uniform float uLinear;  // 1 when the frame is drawn in linear light: colours are decoded from sRGB

out vec2 vUV;
out vec4 vColor;

void main() {
    vUV = aUV;
    vec3 decoded = mix(aColor.rgb / 12.92, pow((aColor.rgb + 0.055) / 1.055, vec3(2.4)), step(0.04045, aColor.rgb));
    vColor = vec4(mix(aColor.rgb, decoded, uLinear), aColor.a);
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
