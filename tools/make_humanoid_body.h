#pragma once
// The humanoid generator's mesh builder: closed low-poly parts (lofted tubes, ellipsoids, boxes) in the
// rest pose, each vertex skinned to one bone or blended between two, each part in one paint. Triangles
// wind clockwise seen from outside (our left-handed convention: cross(b - a, c - a) points out); normals
// are smooth within a part and never across parts, so colour and shading edges stay crisp.
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/math/vec.h"

namespace body {

using eng::Vec3;

// A vertex follows bone `a`, or blends from `a` toward `b` by `toB` (0..1).
struct Weight {
    int a = 0;
    int b = 0;
    float toB = 0;
};

// One cross-section of a tube: its centre and half-axes.
struct Ring {
    Vec3 centre, u, v;
    Weight weight;
};

struct Vertex {
    Vec3 position, normal;
    int paint = 0;
    Weight weight;
};

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> triangles;

    // A tube through `rings`, `sides` round, closed at both ends (by a point, the ring centre unless given).
    // `square` above 2 flattens the cross-section toward a rounded box.
    void loft(const std::vector<Ring>& rings, int paint, int sides, float square = 2,
              std::optional<Vec3> startTip = {}, std::optional<Vec3> endTip = {}) {
        const auto first = static_cast<uint32_t>(vertices.size());
        const size_t firstIndex = triangles.size();
        const auto n = static_cast<uint32_t>(sides);
        for (const Ring& r : rings)
            for (int k = 0; k < sides; ++k) {
                const float a = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(sides);
                vertices.push_back({r.centre + r.u * shape(std::cos(a), square) + r.v * shape(std::sin(a), square),
                                    {}, paint, r.weight});
            }
        // Each band faces away from the axis between its rings; a cap faces away from the tube behind it.
        for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
            const size_t band = triangles.size();
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t a = first + i * n + k, b = first + i * n + (k + 1) % n;
                quad(a, b, b + n, a + n);
            }
            orient(band, (rings[i].centre + rings[i + 1].centre) * 0.5f);
        }
        const size_t count = rings.size();
        auto cap = [&](size_t ring, Vec3 tip, Vec3 inside) {
            const auto centre = static_cast<uint32_t>(vertices.size());
            const size_t fan = triangles.size();
            vertices.push_back({tip, {}, paint, rings[ring].weight});
            const auto base = first + static_cast<uint32_t>(ring) * n;
            for (uint32_t k = 0; k < n; ++k) triangle(centre, base + k, base + (k + 1) % n);
            orient(fan, inside);
        };
        const Vec3 middle = count > 1 ? (rings.front().centre + rings.back().centre) * 0.5f : rings.front().centre;
        cap(0, startTip.value_or(rings.front().centre), middle);
        cap(count - 1, endTip.value_or(rings.back().centre), middle);
        smoothNormals(first, firstIndex);
    }

    // An ellipsoid with `rings` bands from pole to pole along `up`.
    void ellipsoid(Vec3 centre, Vec3 radii, int paint, Weight weight, int rings = 8, int sides = 12) {
        std::vector<Ring> bands;
        for (int j = 1; j < rings; ++j) {
            const float lat = 3.14159265f * (static_cast<float>(j) / static_cast<float>(rings) - 0.5f);
            bands.push_back({centre + Vec3{0, radii.y * std::sin(lat), 0}, Vec3{radii.x * std::cos(lat), 0, 0},
                             Vec3{0, 0, radii.z * std::cos(lat)}, weight});
        }
        loft(bands, paint, sides, 2, centre - Vec3{0, radii.y, 0}, centre + Vec3{0, radii.y, 0});
    }

    // A box with flat faces.
    void box(Vec3 centre, Vec3 size, int paint, Weight weight) {
        const Vec3 h = size * 0.5f;
        const Vec3 axes[3] = {{h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
        for (int a = 0; a < 3; ++a)
            for (float s : {-1.0f, 1.0f}) {
                const Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
                const auto first = static_cast<uint32_t>(vertices.size());
                const size_t firstIndex = triangles.size();
                for (Vec3 corner : {n - u - v, n + u - v, n + u + v, n - u + v})
                    vertices.push_back({centre + corner, {}, paint, weight});
                quad(first, first + 1, first + 2, first + 3);
                orient(firstIndex, centre);
                for (uint32_t i = first; i < first + 4; ++i) vertices[i].normal = normalize(n);
            }
    }

    size_t triangleCount() const { return triangles.size() / 3; }

private:
    static float shape(float c, float square) {
        return std::copysign(std::pow(std::abs(c), 2 / square), c);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    Vec3 at(size_t index) const { return vertices[triangles[index]].position; }

    // Turns every triangle from `firstIndex` on to face away from `inside`.
    void orient(size_t firstIndex, Vec3 inside) {
        for (size_t t = firstIndex; t < triangles.size(); t += 3) {
            const Vec3 a = at(t), b = at(t + 1), c = at(t + 2);
            if (dot(cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0)
                std::swap(triangles[t + 1], triangles[t + 2]);
        }
    }

    void smoothNormals(uint32_t first, size_t firstIndex) {
        for (size_t t = firstIndex; t < triangles.size(); t += 3) {
            const Vec3 a = at(t), b = at(t + 1), c = at(t + 2);
            const Vec3 n = cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) vertices[triangles[t + k]].normal += n;
        }
        for (size_t v = first; v < vertices.size(); ++v)
            vertices[v].normal = sqrLength(vertices[v].normal) > 1e-12f ? normalize(vertices[v].normal) : Vec3::up();
    }
};

}  // namespace body
