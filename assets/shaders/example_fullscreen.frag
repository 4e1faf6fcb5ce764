#version 300 es
// A small example full-screen pass, one shader with two passes chosen by uPass:
//   0: the image in grey by luminance (Rec. 601 weights),
//   1: each colour looked up in the colour cube _Volume (red along x, green along y, blue along z).
// Both are tinted by _Color.
precision highp float;

in vec2 vUV;

uniform sampler2D _MainTex;
uniform highp sampler3D _Volume;
uniform vec4 _Color;
uniform int uPass;

out vec4 fragColor;

void main() {
    vec4 source = texture(_MainTex, vUV);
    vec3 result;
    if (uPass == 0) {
        result = vec3(dot(source.rgb, vec3(0.299, 0.587, 0.114)));
    } else {
        result = texture(_Volume, source.rgb).rgb;
    }
    fragColor = vec4(result, 1.0) * _Color;
}
