#version 300 es
// Developer overlay: vertex colour times the font atlas (white where shapes are drawn).
precision mediump float;

uniform sampler2D uTexture;

in vec2 vUV;
in vec4 vColor;

out vec4 fragColor;

void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
