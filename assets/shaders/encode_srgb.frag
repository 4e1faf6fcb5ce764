#version 300 es
// The last pass of a frame drawn in linear light: the frame's image (an sRGB texture, so sampling it gives
// linear light) encoded to sRGB for the screen.
precision highp float;

in vec2 vUV;

uniform sampler2D _MainTex;

out vec4 fragColor;

vec3 srgbFromLinear(vec3 c) {
    vec3 curve = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}

void main() {
    vec4 c = texture(_MainTex, vUV);
    fragColor = vec4(srgbFromLinear(c.rgb), c.a);
}
