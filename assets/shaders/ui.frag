#version 300 es
// UI overlay: texture times vertex colour. Mask shapes drop their see-through parts (uAlphaCutoff 0.5),
// so a rounded sprite masks with its rounded outline; ordinary drawing keeps every fragment (cutoff 0).
precision mediump float;

in vec2 vUV;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uAlphaCutoff;

out vec4 fragColor;

void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    if (c.a < uAlphaCutoff) discard;
    fragColor = c;
}
