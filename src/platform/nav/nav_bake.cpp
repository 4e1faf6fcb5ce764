// Baking: Recast voxelises the geometry tile by tile, Detour packs each tile's polygons.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/nav/nav_detour.h"
#include "platform/nav/nav_mesh.h"

namespace eng {

namespace {

// Recast objects come from rcAlloc calls and must go back through the matching rcFree call. These
// deleters let unique_ptr do that on every early return in TileBaker::bake.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour stores at most six vertices per polygon, so dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;
// Detour packs tile and polygon numbers into 22 bits of a 32-bit reference (the rest is a salt).
constexpr int kReferenceBits = 22;

// The smallest number of bits that can number `count` things: 1 gives 0, 5 gives 3 (1 << 3 is 8)
// and 8 gives 3 as well.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

// A zero radius or climb is allowed, but sizes that are divided by must be above zero. Keeping
// maxSlope under 90 keeps the cosine in flatten above zero, so a vertical face stays unwalkable.
bool settingsValid(const NavBuildSettings& s) {
    const bool positive = s.agentRadius >= 0 && s.agentHeight > 0 && s.maxClimb >= 0 && s.cellSize > 0 &&
                          s.cellHeight > 0 && s.maxSlope >= 0 && s.maxSlope < 90 && s.tileSize >= 8;
    // The range checks already fail for NaN; this one also stops infinity.
    const bool finite = std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) && std::isfinite(s.maxClimb) &&
                        std::isfinite(s.cellSize) && std::isfinite(s.cellHeight) && std::isfinite(s.maxSlope);
    return positive && finite;
}

// The whole input flattened for Recast: float triples, int triples and one Recast area per triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Inverted bounds, so the first vertex sets both ends. They stay infinite without vertices,
    // but then there are no triangles either and the bake returns before reading them.
    Vec3 min{mathf::kInfinity, mathf::kInfinity, mathf::kInfinity};
    Vec3 max{-mathf::kInfinity, -mathf::kInfinity, -mathf::kInfinity};
};

// Recast area ids: 0 blocks, area + 1 walks. Slope is judged on the unsigned normal, so winding does not
// matter.
bool flatten(const NavBuildInput& input, float maxSlope, Geometry& g) {
    if (input.indices.size() % 3 != 0) {
        log::error("Navigation bake: the index count is not a multiple of three; nothing baked");
        return false;
    }
    const size_t triCount = input.indices.size() / 3;
    if (!input.areas.empty() && input.areas.size() != triCount) {
        log::error("Navigation bake: there must be one area per triangle; nothing baked");
        return false;
    }
    // The bounds take in every vertex, even one that no triangle names, so a stray far vertex
    // enlarges the tile grid.
    for (const Vec3& v : input.vertices) {
        if (!isFinite(v)) {
            log::error("Navigation bake: a vertex is not a finite number; nothing baked");
            return false;
        }
        g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
        g.min = min(g.min, v);
        g.max = max(g.max, v);
    }
    // A face is walkable when its normal's vertical part is at least this. With maxSlope 45 the
    // limit is about 0.707: a 30 degree ramp (0.866) passes, a 60 degree one (0.5) does not.
    const float minUp = std::cos(maxSlope * mathf::kDeg2Rad);
    for (size_t t = 0; t < triCount; ++t) {
        const int* idx = &input.indices[t * 3];
        // Must come before the normal below, which reads the vertices through these indices.
        if (std::any_of(idx, idx + 3, [&](int i) { return i < 0 || static_cast<size_t>(i) >= input.vertices.size(); })) {
            log::error("Navigation bake: triangle " + std::to_string(t) + " names a vertex that does not exist; nothing baked");
            return false;
        }
        const Vec3 n = normalize(cross(input.vertices[idx[1]] - input.vertices[idx[0]],
                                       input.vertices[idx[2]] - input.vertices[idx[0]]));
        const int area = input.areas.empty() ? kNavAreaWalkable : input.areas[t];
        // A triangle that fails here, an area number out of range included, is kept as a blocker
        // rather than dropped, so it still takes up space in the voxels.
        const bool walkable = area >= 0 && area < kNavAreaCount && area != kNavAreaNotWalkable && std::fabs(n.y) >= minUp;
        g.tris.insert(g.tris.end(), idx, idx + 3);
        g.areas.push_back(walkable ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA);
    }
    return true;
}

// The footprint of a box seen from above (convex hull of its corners) and its height range, grown by one
// voxel at the top: the top surface lands in the voxel above it, and a low box's top would otherwise be
// made walkable again as a step up from the ground beside it.
struct Footprint {
    // y stays 0: Recast reads only x and z of these points and takes the height range from minY
    // and maxY.
    std::vector<float> verts;  // x, y, z triples
    float minY = 0, maxY = 0;
};

// Projects the eight corners onto the ground plane and wraps them in a convex hull, so a tilted
// box blocks everything beneath its outline over its full height range.
Footprint footprintOf(const NavBox& box, float cellHeight) {
    std::vector<Vec2> points;
    Footprint f{{}, mathf::kInfinity, -mathf::kInfinity};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign per axis: i = 5 (binary 101) is the +x, -y, +z
        // corner.
        const Vec3 local{(i & 1 ? 1.f : -1.f) * box.halfExtents.x, (i & 2 ? 1.f : -1.f) * box.halfExtents.y,
                         (i & 4 ? 1.f : -1.f) * box.halfExtents.z};
        // Normalising first keeps a rotation that is not unit length from scaling the box.
        const Vec3 p = box.center + normalize(box.rotation) * local;
        points.push_back({p.x, p.z});
        f.minY = std::min(f.minY, p.y);
        f.maxY = std::max(f.maxY, p.y);
    }
    f.maxY += cellHeight;
    // Monotone chain hull.
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. The hull loops drop points at
    // 0 or less, which also removes duplicates, such as the top and bottom corners of an upright
    // box.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second pass walks back from right to left for the other half of the hull. `lower` keeps
    // it from popping points of the finished first half.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The last hull point repeats the first, so it is left out.
    for (size_t i = 0; i + 1 < k; ++i) f.verts.insert(f.verts.end(), {hull[i].x, 0.f, hull[i].y});
    return f;
}

// Tiles lie row by row along x: tile (x, z) is entry z * width + x, so in a grid 4 wide, tile (1,
// 2) is entry 9.
struct TileGrid {
    int width = 0, height = 0;
    float tileWorld = 0;
    std::vector<std::vector<int>> triangles;  // per tile, the triangles whose bounds reach it
};

// Runs the Recast steps for one tile at a time, reusing one configuration and its scratch buffers.
// It keeps references to the settings, geometry and boxes, which must outlive it, and setMaxPolys
// must be called before bake.
class TileBaker {
public:
    TileBaker(const NavBuildSettings& s, const Geometry& g, const std::vector<Footprint>& boxes)
        : settings_(s), geometry_(g), boxes_(boxes) {
        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.maxSlope;
        // Height and radius round up and climb rounds down, so voxels never allow more than the
        // settings do. A climb of 0.5 with 0.2 high cells becomes 2 voxels (0.4); a radius of 0.5
        // with 0.3 cells becomes 2 cells (0.6).
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        // Recast wants this in cells, so 12 world units become 48 cells at a cell size of 0.25.
        cfg_.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
        cfg_.maxSimplificationError = 1.3f;
        // Both limits count cells: isolated regions under 64 cells are dropped, and regions under
        // 400 are merged into a neighbour where possible.
        cfg_.minRegionArea = 8 * 8;
        cfg_.mergeRegionArea = 20 * 20;
        cfg_.maxVertsPerPoly = kVertsPerPoly;
        cfg_.tileSize = s.tileSize;
        // Extra cells around the tile let erosion and region building see the neighbours' ground,
        // so that edges match at the seams. bucketTriangles works out the same border; change both
        // together. With 64 cell tiles and a radius of 2 cells the border is 5 and the width 74.
        cfg_.borderSize = cfg_.walkableRadius + 3;
        cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.height = cfg_.width;
        cfg_.detailSampleDist = s.cellSize * 6;
        cfg_.detailSampleMaxError = s.cellHeight;
    }

    // Returns Detour tile data (owned by the caller, dtFree) or null for a tile with no walkable ground.
    unsigned char* bake(int tx, int ty, const std::vector<int>& tris, int& dataSize) {
        const float tileWorld = static_cast<float>(cfg_.tileSize) * cfg_.cs;
        const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
        // The box is the tile grown by the border in x and z. Vertically it spans the whole
        // geometry, since tiles divide only the ground plane.
        cfg_.bmin[0] = geometry_.min.x + static_cast<float>(tx) * tileWorld - border;
        cfg_.bmin[1] = geometry_.min.y;
        cfg_.bmin[2] = geometry_.min.z + static_cast<float>(ty) * tileWorld - border;
        cfg_.bmax[0] = geometry_.min.x + static_cast<float>(tx + 1) * tileWorld + border;
        cfg_.bmax[1] = geometry_.max.y;
        cfg_.bmax[2] = geometry_.min.z + static_cast<float>(ty + 1) * tileWorld + border;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!rcCreateHeightfield(&ctx_, *solid, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax, cfg_.cs, cfg_.ch))
            return nullptr;
        tileTris_.clear();
        tileAreas_.clear();
        // Only the index triples and areas are copied, in matching order; the indices still point
        // into the shared vertex array.
        for (int t : tris) {
            tileTris_.insert(tileTris_.end(), &geometry_.tris[static_cast<size_t>(t) * 3],
                             &geometry_.tris[static_cast<size_t>(t) * 3] + 3);
            tileAreas_.push_back(geometry_.areas[static_cast<size_t>(t)]);
        }
        if (!rcRasterizeTriangles(&ctx_, geometry_.verts.data(), static_cast<int>(geometry_.verts.size() / 3),
                                  tileTris_.data(), tileAreas_.data(), static_cast<int>(tileAreas_.size()), *solid,
                                  cfg_.walkableClimb))
            return nullptr;
        // The order matters: this filter can make a low obstacle walkable again, so the two that
        // take walkability away at ledges and under low ceilings run after it.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid, *chf)) return nullptr;
        // The compact field replaces the voxel spans, so their memory is released before the later
        // steps allocate more.
        solid.reset();
        // Boxes cut the ground away before erosion, so agents keep their radius from the walls.
        for (const Footprint& box : boxes_)
            rcMarkConvexPolyArea(&ctx_, box.verts.data(), static_cast<int>(box.verts.size() / 3), box.minY, box.maxY,
                                 RC_NULL_AREA, *chf);
        if (!rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf)) return nullptr;
        // rcBuildRegions grows its regions from this distance field, so it has to be built first.
        if (!rcBuildDistanceField(&ctx_, *chf)) return nullptr;
        if (!rcBuildRegions(&ctx_, *chf, cfg_.borderSize, cfg_.minRegionArea, cfg_.mergeRegionArea)) return nullptr;

        std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
        if (!rcBuildContours(&ctx_, *chf, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *contours)) return nullptr;
        // Having no contours is not an error to Recast; it means that nothing walkable was left in
        // this tile.
        if (contours->nconts == 0) return nullptr;
        std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
        if (!rcBuildPolyMesh(&ctx_, *contours, cfg_.maxVertsPerPoly, *poly)) return nullptr;
        std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
        if (!rcBuildPolyMeshDetail(&ctx_, *poly, *chf, cfg_.detailSampleDist, cfg_.detailSampleMaxError, *detail))
            return nullptr;
        if (poly->npolys == 0) return nullptr;
        // A polygon's number has to fit the reference bits that the tile numbers leave over. A
        // tile with too many is skipped whole and the bake goes on.
        if (poly->npolys > maxPolys_) {
            log::warning("Navigation bake: tile " + std::to_string(tx) + "," + std::to_string(ty) + " has " +
                         std::to_string(poly->npolys) + " polygons, more than " + std::to_string(maxPolys_) +
                         "; the tile is left out (use smaller tiles)");
            return nullptr;
        }
        // Detour's filter passes a polygon only if its flags share a bit with the mask, so each
        // one needs its area bit set here. Recast id 3 goes back to area 2.
        for (int i = 0; i < poly->npolys; ++i) {
            const int area = poly->areas[i] - 1;  // back from Recast's id to ours
            poly->areas[i] = static_cast<unsigned char>(area);
            poly->flags[i] = detail::areaFlags(area);
        }

        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        // These three are in world units, unlike the voxel counts in cfg_.
        params.walkableHeight = settings_.agentHeight;
        params.walkableRadius = settings_.agentRadius;
        params.walkableClimb = settings_.maxClimb;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        // Recast has already taken the border off the polygon mesh's bounds, so these are used and
        // not cfg_'s, which still include it.
        rcVcopy(params.bmin, poly->bmin);
        rcVcopy(params.bmax, poly->bmax);
        params.cs = cfg_.cs;
        params.ch = cfg_.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        // A failure here or in a Recast step gives null just as an empty tile does, so the caller
        // skips both alike.
        if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
        return data;
    }

    void setMaxPolys(int maxPolys) { maxPolys_ = maxPolys; }

private:
    const NavBuildSettings& settings_;
    const Geometry& geometry_;
    const std::vector<Footprint>& boxes_;
    rcConfig cfg_{};
    // False turns off Recast's own logging and timers.
    rcContext ctx_{false};
    std::vector<int> tileTris_;
    std::vector<unsigned char> tileAreas_;
    // Zero would reject every tile that has polygons, hence the setMaxPolys call before baking.
    int maxPolys_ = 0;
};

// Rounds up so the last tile covers the remainder: 100 units with 16 unit tiles is 6.25, so 7
// tiles. At least one tile is kept for geometry with no extent along an axis.
TileGrid gridFor(const Geometry& g, const NavBuildSettings& s) {
    TileGrid grid;
    grid.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    grid.width = std::max(1, static_cast<int>(std::ceil((g.max.x - g.min.x) / grid.tileWorld)));
    grid.height = std::max(1, static_cast<int>(std::ceil((g.max.z - g.min.z) / grid.tileWorld)));
    return grid;
}

// Each triangle goes to every tile its bounds (grown by the tile border) overlap.
void bucketTriangles(const Geometry& g, const NavBuildSettings& s, TileGrid& grid) {
    grid.triangles.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), {});
    const float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
    // The clamp is needed at both ends: the border reaches below the origin, and a point on the
    // far edge lands one past the end. With two 16 unit tiles, 32 gives 2 and is clamped to 1.
    auto tileIndex = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileWorld)), 0, count - 1);
    };
    for (size_t t = 0; t < g.areas.size(); ++t) {
        float minX = mathf::kInfinity, maxX = -mathf::kInfinity, minZ = mathf::kInfinity, maxZ = -mathf::kInfinity;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<size_t>(g.tris[t * 3 + static_cast<size_t>(k)]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // Example with 16 unit tiles, origin 0 and a border of 2: a triangle from 14 to 15 reaches
        // from 12 to 17, so it goes to tiles 0 and 1.
        const int x0 = tileIndex(minX - border, g.min.x, grid.width), x1 = tileIndex(maxX + border, g.min.x, grid.width);
        const int z0 = tileIndex(minZ - border, g.min.z, grid.height), z1 = tileIndex(maxZ + border, g.min.z, grid.height);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid.triangles[static_cast<size_t>(z) * static_cast<size_t>(grid.width) + static_cast<size_t>(x)]
                    .push_back(static_cast<int>(t));
    }
}

}  // namespace

// Checks the input, lays out the grid, shares the reference bits between tiles and polygons, then
// bakes tile by tile into one Detour mesh. Bad settings or triangles stop the whole bake, while a
// bad box or a failed tile is only left out.
std::optional<NavMesh> NavMesh::bake(const NavBuildInput& input, const NavBuildSettings& settings) {
    if (!settingsValid(settings)) {
        log::error("Navigation bake: the settings are out of range; nothing baked");
        return std::nullopt;
    }
    Geometry geometry;
    if (!flatten(input, settings.maxSlope, geometry)) return std::nullopt;
    NavMesh result;
    result.data_->settings = settings;
    // Without triangles the result carries the settings but no Detour mesh at all, so users of
    // data().mesh must expect null.
    if (geometry.areas.empty()) return result;

    TileGrid grid = gridFor(geometry, settings);
    const int tileBits = bitsFor(grid.width * grid.height);
    // Leaves at least 6 bits, or 64 polygons per tile, which allows up to 65536 tiles. Checking
    // before bucketTriangles avoids allocating lists for an oversized grid.
    if (tileBits > kReferenceBits - 6) {
        log::error("Navigation bake: " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                   " tiles are too many; use larger tiles or cells; nothing baked");
        return std::nullopt;
    }
    bucketTriangles(geometry, settings, grid);
    std::vector<Footprint> boxes;
    for (const NavBox& box : input.boxes) {
        if (!isFinite(box.center) || !isFinite(box.halfExtents) || !isFinite(box.rotation)) {
            log::warning("Navigation bake: a box is not a finite number; it is left out");
            continue;
        }
        boxes.push_back(footprintOf(box, settings.cellHeight));
    }

    dtNavMeshParams params{};
    // Reads x, y and z as three consecutive floats. The origin must be the same corner TileBaker
    // measures tiles from.
    rcVcopy(params.orig, &geometry.min.x);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // 10 x 10 tiles need 7 bits: room for 128 tiles, and 15 bits or 32768 polygons in each.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kReferenceBits - tileBits);
    result.data_->mesh.reset(dtAllocNavMesh());
    if (!result.data_->mesh || dtStatusFailed(result.data_->mesh->init(&params))) {
        log::error("Navigation bake: the tiled mesh could not be set up; nothing baked");
        return std::nullopt;
    }

    TileBaker baker(settings, geometry, boxes);
    baker.setMaxPolys(params.maxPolys);
    for (int ty = 0; ty < grid.height; ++ty) {
        for (int tx = 0; tx < grid.width; ++tx) {
            const auto& tris = grid.triangles[static_cast<size_t>(ty) * static_cast<size_t>(grid.width) + static_cast<size_t>(tx)];
            if (tris.empty()) continue;
            int size = 0;
            unsigned char* data = baker.bake(tx, ty, tris, size);
            if (!data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the data only once addTile succeeds; after a
            // failure it is still ours to free.
            if (dtStatusFailed(result.data_->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
        }
    }
    return result;
}

}  // namespace eng
