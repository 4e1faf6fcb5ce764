#pragma once
// The small town the navigation tests walk in: a 40 m square of ground with a 12 m wall across its
// middle, a 2 m wide bridge of a pavement area to the east and an island of ground beyond it.
//
//   z  +20 +-----------------+
//          |        #        |
//          |        #        |========+-----+   bridge (area 3): x 20..30, z -1..1
//          |        #        |        |     |   island: x 30..40, z -5..5
//      -20 +-----------------+              wall: x -1..1, z -6..6
//         -20       0       +20      30    40
#include <string>

#include "platform/nav/nav_mesh.h"

namespace navtest {

constexpr int kPavement = eng::kNavAreaPavement;

inline void addQuad(eng::NavBuildInput& in, float x0, float z0, float x1, float z1, int area) {
    const int base = static_cast<int>(in.vertices.size());
    in.vertices.insert(in.vertices.end(), {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}});
    in.indices.insert(in.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    in.areas.insert(in.areas.end(), {area, area});
}

inline eng::NavBuildInput townInput() {
    eng::NavBuildInput in;
    addQuad(in, -20, -20, 20, 20, eng::kNavAreaWalkable);
    addQuad(in, 20, -1, 30, 1, kPavement);
    addQuad(in, 30, -5, 40, 5, eng::kNavAreaWalkable);
    in.boxes.push_back({{0, 1, 0}, {1, 1, 6}});
    return in;
}

// Baked once; each test loads its own copy from the bytes, as the game loads the shipped asset.
inline const std::string& townBytes() {
    static const std::string bytes = eng::NavMesh::bake(townInput(), {})->toBytes();
    return bytes;
}

inline eng::NavMesh town() { return *eng::NavMesh::fromBytes(townBytes()); }

}  // namespace navtest
