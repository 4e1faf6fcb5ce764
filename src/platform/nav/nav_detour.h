#pragma once
// Private to the navigation package: the Detour objects behind NavMesh and the conversions to them.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string_view>

#include "platform/nav/nav_types.h"

namespace eng::detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NavMeshData {
    NavBuildSettings settings;
    uint64_t sourceHash = 0;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
};

// Searches at most this many nodes per query (long city paths cross many polygons).
constexpr int kNavQueryNodes = 4096;

// Polygon flags carry the area bit, so an area mask is a Detour include filter.
inline unsigned short areaFlags(int area) { return static_cast<unsigned short>(navAreaMask(area)); }
inline void setFilterMask(dtQueryFilter& filter, uint32_t areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
}

inline const float* toDt(const Vec3& v) { return &v.x; }
inline Vec3 fromDt(const float* v) { return {v[0], v[1], v[2]}; }

// Logs one warning naming the call when the point is not finite.
bool finiteNavInput(const Vec3& point, std::string_view what);

}  // namespace eng::detail
