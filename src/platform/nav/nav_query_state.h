#pragma once
// Private to the navigation package: the Detour query and the buffers a NavQuery reuses.
#include <vector>

#include "platform/nav/nav_detour.h"

namespace eng::detail {

struct NavQueryState {
    const NavMeshData* mesh = nullptr;
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    mutable dtQueryFilter filter;
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;
    Vec3 extents;

    bool ready() const { return query != nullptr; }
    const dtQueryFilter& filterFor(uint32_t areaMask) const {
        setFilterMask(filter, areaMask);
        return filter;
    }
    // The polygon nearest `point` within `extents`, and the point on it; 0 when there is none.
    dtPolyRef nearest(const Vec3& point, const Vec3& halfExtents, uint32_t areaMask, Vec3& onMesh) const;
    // Writes the straight-line corners of a polygon corridor from start to end into `straight`; returns
    // how many.
    int straightPath(const Vec3& start, const Vec3& end, const dtPolyRef* path, int count) const;
};

}  // namespace eng::detail
