/*
 * Answers path, nearest-point, edge, ray and random-point questions through a Detour query. Path,
 * edge, ray and random-point calls first place their points on a polygon with nearest() and go on
 * from there, while samplePosition, and isOnMesh through it, compares the polygons around the
 * point itself. The const methods overwrite shared state (the area filter and the polygon and
 * corner buffers), so one NavQuery must not be used from two threads at once, and buffer contents
 * last only until a later call.
 */
#include "platform/nav/nav_query.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/nav/nav_query_state.h"

namespace eng {

namespace detail {

dtPolyRef NavQueryState::nearest(const Vec3& point, const Vec3& halfExtents, uint32_t areaMask, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    float closest[3];
    if (dtStatusFailed(query->findNearestPoly(toDt(point), toDt(halfExtents), &filterFor(areaMask), &ref, closest)))
        return 0;
    // The search can succeed and still find no polygon. Then ref stays 0, closest was never
    // written and onMesh keeps the caller's value.
    if (ref) onMesh = fromDt(closest);
    return ref;
}

int NavQueryState::straightPath(const Vec3& start, const Vec3& end, const dtPolyRef* path, int count) const {
    // Each corner takes three floats, so the 1536 floats set up by the constructor hold 512
    // corners.
    const int maxCorners = static_cast<int>(straight.size() / 3);
    int corners = 0;
    if (dtStatusFailed(query->findStraightPath(toDt(start), toDt(end), path, count, straight.data(), nullptr, nullptr,
                                               &corners, maxCorners)))
        return 0;
    return corners;
}

}  // namespace detail

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kRandomTries = 32;

Vec3 horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

// The reference must be valid, because the Unsafe lookup does not check it. Callers pass
// references that a query on the same mesh has just returned.
uint32_t maskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    return navAreaMask(poly->getArea());
}

// Finds, over every polygon touching the search box, the point nearest the centre by true 3-D distance.
class NearestInSphere : public dtPolyQuery {
public:
    // The best squared distance starts at the squared radius, so the comparison in process() also
    // enforces the sphere. With radius 2 it starts at 4; a point 1.5 away lowers it to 2.25, and
    // one 1.8 away (3.24) is then ignored.
    NearestInSphere(const dtNavMeshQuery& query, const Vec3& center, float radius)
        : query_(query), center_(center), bestSqr_(radius * radius) {}
    // Detour may deliver the polygons in several batches, so the best result is kept in members
    // between calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], detail::toDt(center_), closest, nullptr))) continue;
            const float sqr = sqrLength(detail::fromDt(closest) - center_);
            if (sqr <= bestSqr_) {
                bestSqr_ = sqr;
                best_ = refs[i];
                point_ = detail::fromDt(closest);
            }
        }
    }
    dtPolyRef best() const { return best_; }
    const Vec3& point() const { return point_; }

private:
    const dtNavMeshQuery& query_;
    Vec3 center_;
    float bestSqr_;
    dtPolyRef best_ = 0;
    Vec3 point_;
};

// A horizontal unit normal of the polygon's wall nearest `wallPoint`, turned toward the polygon's middle.
Vec3 wallNormal(const detail::NavQueryState& s, dtPolyRef ref, const Vec3& wallPoint, uint32_t areaMask) {
    constexpr int kMaxSegments = 16;
    float segments[kMaxSegments * 6];
    int count = 0;
    if (dtStatusFailed(s.query->getPolyWallSegments(ref, &s.filterFor(areaMask), segments, nullptr, &count, kMaxSegments)))
        return {};
    float bestSqr = FLT_MAX, t = 0;
    Vec3 normal;
    for (int i = 0; i < count; ++i) {
        const float* a = &segments[i * 6];
        const float* b = a + 3;
        // Detour writes the position along the segment into t; only the distance matters here.
        const float sqr = dtDistancePtSegSqr2D(detail::toDt(wallPoint), a, b, t);
        if (sqr >= bestSqr) continue;
        bestSqr = sqr;
        // The edge direction turned a quarter turn in the horizontal plane. An edge from (0,0,0)
        // to (2,0,0) gives (0,0,1), whose sign may still point out of the polygon.
        normal = normalize(Vec3{-(b[2] - a[2]), 0, b[0] - a[0]});
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    s.mesh->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    Vec3 middle;
    for (int i = 0; i < poly->vertCount; ++i) middle += detail::fromDt(&tile->verts[poly->verts[i] * 3]);
    middle /= static_cast<float>(poly->vertCount);
    // Detour polygons are convex, so their middle lies on the inner side of each wall. For the
    // edge above and a middle at z = -1 the dot product is negative and the normal becomes
    // (0,0,-1). If no segment was found, the normal stays zero.
    return dot(normal, middle - wallPoint) < 0 ? -normal : normal;
}

}  // namespace

NavQuery::NavQuery(const NavMesh& mesh) : state_(std::make_unique<detail::NavQueryState>()) {
    auto& s = *state_;
    s.mesh = &mesh.data();
    const NavBuildSettings& settings = mesh.settings();
    // Set before the early returns below, so endpointSearchExtents() works even without a query. A
    // radius of 0.4 gives a horizontal half size of 1, a radius of 0.6 gives 1.2.
    s.extents = {std::max(1.0f, settings.agentRadius * 2), settings.agentHeight, std::max(1.0f, settings.agentRadius * 2)};
    // A NavMesh without data leaves the query null, and ready() then turns each search into a
    // miss.
    if (!s.mesh->mesh) return;
    s.query.reset(dtAllocNavMeshQuery());
    if (!s.query || dtStatusFailed(s.query->init(s.mesh->mesh.get(), detail::kNavQueryNodes))) {
        log::error("Navigation: the query could not be set up; every query will miss");
        s.query.reset();
        return;
    }
    s.polys.resize(kMaxPathPolys);
    s.straight.resize(kMaxCorners * 3);
}

NavQuery::~NavQuery() = default;

Vec3 NavQuery::endpointSearchExtents() const { return state_->extents; }

NavPathStatus NavQuery::calculatePath(const Vec3& start, const Vec3& end, NavPath& path, uint32_t areaMask) const {
    auto& s = *state_;
    // Cleared before any check, so each early return leaves no corners and the status None,
    // whatever the path held before.
    path.corners.clear();
    path.status = NavPathStatus::None;
    if (!detail::finiteNavInput(start, "calculatePath") || !detail::finiteNavInput(end, "calculatePath")) return path.status;
    if (!s.ready()) return path.status;
    Vec3 from, to;
    const dtPolyRef startRef = s.nearest(start, s.extents, areaMask, from);
    const dtPolyRef endRef = s.nearest(end, s.extents, areaMask, to);
    if (!startRef || !endRef) return path.status;
    int count = 0;
    const dtStatus status = s.query->findPath(startRef, endRef, detail::toDt(from), detail::toDt(to), &s.filterFor(areaMask),
                                              s.polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path.status;
    // The second test also catches a corridor cut off at kMaxPathPolys, whose last polygon is not
    // the one asked for.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || s.polys[static_cast<size_t>(count - 1)] != endRef;
    if (partial) {
        float clamped[3];
        // The wanted end lies on a polygon the corridor does not reach, so the path is made to
        // finish at the nearest point of the corridor's last polygon.
        if (dtStatusFailed(s.query->closestPointOnPoly(s.polys[static_cast<size_t>(count - 1)], detail::toDt(to), clamped, nullptr)))
            return path.status;
        to = detail::fromDt(clamped);
    }
    const int corners = s.straightPath(from, to, s.polys.data(), count);
    if (corners == 0) return path.status;
    for (int i = 0; i < corners; ++i) path.corners.push_back(detail::fromDt(&s.straight[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

NavHit NavQuery::samplePosition(const Vec3& point, float maxDistance, uint32_t areaMask) const {
    auto& s = *state_;
    NavHit hit;
    if (!detail::finiteNavInput(point, "samplePosition")) return hit;
    // The negated comparison refuses NaN as well as zero and negative distances.
    if (!s.ready() || !(maxDistance > 0) || !std::isfinite(maxDistance)) return hit;
    NearestInSphere search(*s.query, point, maxDistance);
    const Vec3 box{maxDistance, maxDistance, maxDistance};
    // The box only gathers candidates. Its corners lie about 1.73 times maxDistance from the
    // point, and the search object drops what is outside the sphere.
    s.query->queryPolygons(detail::toDt(point), detail::toDt(box), &s.filterFor(areaMask), &search);
    if (!search.best()) return hit;
    hit.hit = true;
    hit.position = search.point();
    hit.normal = Vec3::up();
    hit.distance = distance(point, hit.position);
    hit.mask = maskOf(*s.mesh->mesh, search.best());
    return hit;
}

NavHit NavQuery::findClosestEdge(const Vec3& point, uint32_t areaMask) const {
    auto& s = *state_;
    NavHit hit;
    if (!detail::finiteNavInput(point, "findClosestEdge") || !s.ready()) return hit;
    Vec3 onMesh;
    const dtPolyRef ref = s.nearest(point, s.extents, areaMask, onMesh);
    if (!ref) return hit;
    float dist = 0, wall[3], towardSource[3];
    if (dtStatusFailed(s.query->findDistanceToWall(ref, detail::toDt(onMesh), kEdgeSearchRadius, &s.filterFor(areaMask),
                                                   &dist, wall, towardSource)))
        return hit;
    hit.hit = true;
    hit.position = detail::fromDt(wall);
    // Measured from the point after it was moved onto the mesh, not from the position the caller
    // gave.
    hit.distance = dist;
    hit.mask = maskOf(*s.mesh->mesh, ref);
    // The wall-to-point direction is the inward normal unless the point sits on the wall itself; then the
    // way the point was pulled onto the mesh, or the wall's own inward side, gives it.
    hit.normal = normalize(horizontal(onMesh - hit.position));
    if (hit.normal == Vec3::zero()) hit.normal = normalize(horizontal(onMesh - point));
    // Reached when the point lies on the wall or straight above it, where both differences above
    // have no horizontal part.
    if (hit.normal == Vec3::zero()) hit.normal = wallNormal(s, ref, hit.position, areaMask);
    return hit;
}

NavHit NavQuery::raycast(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    auto& s = *state_;
    NavHit hit;
    if (!detail::finiteNavInput(from, "raycast") || !detail::finiteNavInput(to, "raycast") || !s.ready()) return hit;
    Vec3 start;
    const dtPolyRef ref = s.nearest(from, s.extents, areaMask, start);
    if (!ref) {  // a ray that starts off the mesh is blocked where it starts
        hit.hit = true;
        hit.position = from;
        hit.distance = 0;
        return hit;
    }
    dtRaycastHit ray{};
    // The ray records the polygons it crosses in the same buffer calculatePath uses; the last one
    // is needed below.
    ray.path = s.polys.data();
    ray.maxPath = kMaxPathPolys;
    if (dtStatusFailed(s.query->raycast(ref, detail::toDt(start), detail::toDt(to), &s.filterFor(areaMask), 0, &ray)))
        return hit;
    // Detour reports the fraction of the way travelled, and FLT_MAX when the end is reached. From
    // x = 0 toward x = 10, a value of 0.25 stops the ray at x = 2.5.
    const bool blocked = ray.t < 1.0f;
    Vec3 stop = blocked ? lerpUnclamped(start, to, ray.t) : to;
    // With no polygon recorded, the starting one stands in.
    const dtPolyRef last = ray.pathCount > 0 ? ray.path[ray.pathCount - 1] : ref;
    float surface[3];
    // Detour walks the ray in the horizontal plane, so the interpolated height need not match the
    // ground. Projecting onto the last polygon corrects it; if that fails, the point on the
    // straight line is kept.
    if (dtStatusSucceed(s.query->closestPointOnPoly(last, detail::toDt(stop), surface, nullptr))) stop = detail::fromDt(surface);
    hit.hit = blocked;
    hit.position = stop;
    hit.normal = blocked ? normalize(horizontal(detail::fromDt(ray.hitNormal))) : Vec3::zero();
    // Horizontal distance from the start on the mesh, so climbing a slope adds nothing.
    hit.distance = length(horizontal(stop - start));
    hit.mask = maskOf(*s.mesh->mesh, last);
    return hit;
}

bool NavQuery::isOnMesh(const Vec3& point, float radius, uint32_t areaMask) const {
    // A radius of zero or less answers false, because samplePosition refuses it.
    return samplePosition(point, radius, areaMask).hit;
}

bool NavQuery::randomPointInRadius(const Vec3& center, float radius, Vec3& result, uint32_t areaMask) const {
    auto& s = *state_;
    if (!detail::finiteNavInput(center, "randomPointInRadius") || !s.ready() || !(radius > 0)) return false;
    // Uniform over the disc, kept where the mesh lies under the drawn point (within an agent height).
    const Vec3 column{0.01f, s.mesh->settings.agentHeight, 0.01f};
    // Draws that miss are thrown away instead of being moved to the mesh, which keeps the accepted
    // points uniform. When a tenth of the disc is walkable, all 32 draws miss about 3% of the
    // time. On failure, result is left untouched.
    for (int i = 0; i < kRandomTries; ++i) {
        const Vec2 offset = gameRandom().insideUnitCircle() * radius;
        const Vec3 drawn{center.x + offset.x, center.y, center.z + offset.y};
        Vec3 onMesh;
        // The column is 0.01 wide to each side, so nearest() may return a point pulled sideways
        // onto a mesh edge. The tighter limit rejects those, which would otherwise gather along
        // the boundary.
        if (s.nearest(drawn, column, areaMask, onMesh) && length(horizontal(onMesh - drawn)) < 1e-3f) {
            result = onMesh;
            return true;
        }
    }
    return false;
}

}  // namespace eng
