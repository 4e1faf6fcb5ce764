#pragma once
// NavQuery: questions asked of a baked NavMesh — paths, nearest points, edges, rays along the surface and
// random points. Areas are chosen by mask (kNavAllAreas, or navAreaMask(area)). A position that is not a
// finite number is refused with one warning and answers as a miss.
#include <memory>
#include <vector>

#include "platform/nav/nav_mesh.h"

namespace eng {

namespace detail {
struct NavQueryState;
}

class NavQuery {
public:
    explicit NavQuery(const NavMesh& mesh);  // the mesh must outlive the query
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    // Corners of the shortest path from start to end. Both ends are first moved onto the mesh (within the
    // endpoint search box); an end that cannot be reached gives Partial with the path to the reachable
    // point nearest it; an end or start off the mesh gives None and no corners. `path` keeps its storage.
    NavPathStatus calculatePath(const Vec3& start, const Vec3& end, NavPath& path,
                                uint32_t areaMask = kNavAllAreas) const;
    // The mesh point nearest `point` within a sphere of `maxDistance`.
    NavHit samplePosition(const Vec3& point, float maxDistance, uint32_t areaMask = kNavAllAreas) const;
    // The boundary point nearest `point` (moved onto the mesh first), searching up to kEdgeSearchRadius.
    NavHit findClosestEdge(const Vec3& point, uint32_t areaMask = kNavAllAreas) const;
    // Walks a straight line over the surface from `from` toward `to`; hit when a boundary stops it, with
    // the stopping point, the boundary normal and the distance walked.
    NavHit raycast(const Vec3& from, const Vec3& to, uint32_t areaMask = kNavAllAreas) const;
    bool isOnMesh(const Vec3& point, float radius, uint32_t areaMask = kNavAllAreas) const;
    // A mesh point within `radius` of `center` horizontally (and an agent height vertically), uniform over
    // the walkable part of the disc, drawn from gameRandom(). False when 32 draws all miss the mesh.
    bool randomPointInRadius(const Vec3& center, float radius, Vec3& result, uint32_t areaMask = kNavAllAreas) const;

    // Half size of the box in which path ends and agent destinations are looked for on the mesh.
    Vec3 endpointSearchExtents() const;

    static constexpr float kEdgeSearchRadius = 100.0f;

    // Internal to the navigation package.
    detail::NavQueryState& state() const { return *state_; }

private:
    std::unique_ptr<detail::NavQueryState> state_;
};

}  // namespace eng
