#version 300 es
// Colour times texture times vertex colour.
precision mediump float;

in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vUV) * _Color * vColor;
}
