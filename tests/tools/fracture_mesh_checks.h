#pragma once
// Checks shared by the fracture tests: how many edges of a mesh are open. A closed, consistently wound
// mesh crosses every edge as often one way (a -> b) as the other (b -> a); an edge shared by two touching
// shells is crossed twice each way. Corners are matched by position: seams of the input (a cube's faces
// carry their own corners) and the cut faces' own vertices share positions, not indices, with the faces
// they meet.
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "platform/render/mesh_cut.h"

namespace test {

inline int openEdges(const eng::MeshData& mesh) {
    using Corner = std::array<uint32_t, 3>;
    const auto cornerOf = [](eng::Vec3 p) {
        Corner c;
        std::memcpy(c.data(), &p, sizeof c);
        return c;
    };
    std::map<std::pair<Corner, Corner>, int> balance;  // +1 for a -> b, -1 for b -> a (a < b)
    for (const auto& tris : mesh.submeshes) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const Corner a = cornerOf(mesh.positions[tris[t + e]]), b = cornerOf(mesh.positions[tris[t + (e + 1) % 3]]);
                if (a < b) ++balance[{a, b}];
                else --balance[{b, a}];
            }
        }
    }
    int open = 0;
    for (const auto& [edge, count] : balance) open += count != 0;
    return open;
}

}  // namespace test
