#version 300 es
// Lit surfaces bent by bones: each vertex blends up to four bone matrices (linear blend skinning) and then
// goes on as a lit vertex. A bone matrix arrives as the first three rows of its affine matrix.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBoneIndices;
layout(location = 5) in vec4 aBoneWeights;

const int kMaxBones = 64;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uBones[kMaxBones * 3];

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;

void main() {
    vec4 row0 = vec4(0.0), row1 = vec4(0.0), row2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        int b = int(aBoneIndices[i]) * 3;
        float w = aBoneWeights[i];
        row0 += uBones[b] * w;
        row1 += uBones[b + 1] * w;
        row2 += uBones[b + 2] * w;
    }
    vec4 rest = vec4(aPosition, 1.0);
    vec3 position = vec3(dot(row0, rest), dot(row1, rest), dot(row2, rest));
    vec3 normal = vec3(dot(row0.xyz, aNormal), dot(row1.xyz, aNormal), dot(row2.xyz, aNormal));
    vec4 world = uModel * vec4(position, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(uNormalMatrix) * normal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
