#version 300 es
// Line ribbons: each vertex sits on the line and is pushed sideways by its signed half width (aUV.y),
// across the line's direction (aNormal) and the view direction, so the ribbon faces the camera.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec2 vUV;
out vec4 vColor;

void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 along = mat3(uModel) * aNormal;
    // The ribbon's winding follows the camera, not the model, but the renderer turns the front face
    // around for a mirrored model: the sides swap with it, so the ribbon stays front facing.
    vec3 side = cross(along, uCameraPosition - world) * sign(determinant(mat3(uModel)));
    float sideLength = length(side);
    // Looking straight down the line there is no sideways direction: the vertex stays on the line.
    if (sideLength > 1e-6) world += side / sideLength * aUV.y;
    vUV = vec2(aUV.x, aUV.y > 0.0 ? 1.0 : 0.0);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
