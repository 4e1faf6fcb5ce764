#version 300 es
// Camera-facing quads (billboards, particles): every vertex sits at its quad's centre and is pushed along
// the camera's right and up axes by its corner offset in world units (aNormal.xy), so the quad faces the
// camera plane and keeps its world size at any distance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUV;
out vec4 vColor;

void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz + uCameraRight * aNormal.x + uCameraUp * aNormal.y;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
