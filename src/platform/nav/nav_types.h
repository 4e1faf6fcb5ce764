#pragma once
// Plain data of the navigation package: bake input and settings, area types and query results.
#include <cstdint>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace eng {

// Area types: a triangle's area decides which agents and queries may use the ground it makes. Queries
// take a mask of areas (bit `area`): kNavAllAreas, or navAreaMask(kNavAreaWalkable) for the default
// walkable ground only.
constexpr int kNavAreaWalkable = 0;
constexpr int kNavAreaNotWalkable = 1;  // blocks: never part of the mesh
constexpr int kNavAreaJump = 2;
constexpr int kNavAreaPavement = 3;     // the city's pavements: pedestrians keep to them
constexpr int kNavAreaCount = 16;       // areas 0..15
constexpr uint32_t kNavAllAreas = 0xFFFFFFFFu;
constexpr uint32_t navAreaMask(int area) { return area >= 0 && area < kNavAreaCount ? 1u << area : 0u; }

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;    // highest step an agent walks up, metres
    float maxSlope = 45.0f;   // steepest walkable ground, degrees
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;  // vertical voxel size, metres
    int tileSize = 64;        // cells along one side of a tile
};

// A solid box that blocks walking (a building, a parked container). Rotation is any orientation; the
// ground under its footprint is cut away.
struct NavBox {
    Vec3 center;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Quat rotation = Quat::identity();
};

// World-space triangle soup to bake from (collider geometry). Triangles are taken double-sided: their
// slope alone decides whether they can be walked on.
struct NavBuildInput {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle; empty means every triangle is kNavAreaWalkable
    std::vector<NavBox> boxes;
};

enum class NavPathStatus { None, Partial, Complete };

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<Vec3> corners;  // start first, end (or the nearest reachable point) last
};

// Result of a point query. A miss has hit == false and an infinite distance.
struct NavHit {
    bool hit = false;
    Vec3 position;
    Vec3 normal;  // closest edge and raycast: horizontal, pointing into the walkable area
    float distance = mathf::kInfinity;
    uint32_t mask = 0;  // area bit of the polygon at `position`
};

}  // namespace eng
