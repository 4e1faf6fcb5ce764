#version 300 es
// Full-screen passes: one triangle that covers the viewport, made from the vertex index alone (no vertex
// data). vUV runs from 0 to 1 across the viewport, (0, 0) at its bottom-left.
out vec2 vUV;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));  // (0, 0), (2, 0), (0, 2)
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
