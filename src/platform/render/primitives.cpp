/*
 * Builds the cube and the plane out of square faces. Each maker calls face() once per side and
 * then finish() once, which moves the collected arrays into a new Mesh and leaves the builder
 * spent.
 */
#include "platform/render/primitives.h"

namespace eng {

namespace {

struct MeshBuilder {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    // A square face around `center` spanned by half-axes u and v, wound to face along `normal`.
    void face(Vec3 center, Vec3 normal, Vec3 u, Vec3 v) {
        // Indices count from the face's own first vertex: the second face starts at 4. Vertices
        // are not shared between faces, which keeps normals flat.
        const auto base = static_cast<uint32_t>(positions.size());
        const Vec3 corners[4] = {center - u - v, center - u + v, center + u + v, center + u - v};
        const Vec2 cornerUVs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            positions.push_back(corners[i]);
            normals.push_back(normal);
            uvs.push_back(cornerUVs[i]);
        }
        // Callers need not care about the handedness of u and v. Opposite cube faces pass the same
        // pair with reversed normals, so exactly one of the two takes the flipped order.
        const bool facesNormal = dot(cross(corners[1] - corners[0], corners[2] - corners[0]), normal) > 0;
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
        for (uint32_t i : facesNormal ? order : flipped) indices.push_back(base + i);
    }

    std::shared_ptr<Mesh> finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->setPositions(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUVs(std::move(uvs));
        mesh->setTriangles(std::move(indices));
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> makeCubeMesh(float size) {
    const float h = size * 0.5f;
    MeshBuilder b;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int a = 0; a < 3; ++a) {
        // The other two axes, wrapping round: for a = 2 they are axes 0 and 1.
        const Vec3 u = axes[(a + 1) % 3] * h, v = axes[(a + 2) % 3] * h;
        b.face(axes[a] * h, axes[a], u, v);
        b.face(axes[a] * -h, -axes[a], u, v);
    }
    return b.finish("Cube");
}

std::shared_ptr<Mesh> makePlaneMesh(float size) {
    const float h = size * 0.5f;
    MeshBuilder b;
    // Half-axes of length h give an edge of `size`: for 10, the corners lie 5 from the centre
    // along each axis.
    b.face(Vec3::zero(), Vec3::up(), Vec3::right() * h, Vec3::forward() * h);
    return b.finish("Plane");
}

}  // namespace eng
