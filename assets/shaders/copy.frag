#version 300 es
// Full-screen copy: the source image as it is.
precision mediump float;

in vec2 vUV;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vUV);
}
