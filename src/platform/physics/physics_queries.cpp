// Ray, sweep and overlap queries. Every query filters by layer mask and trigger choice in Bullet's
// broad phase, drops colliders the query starts inside, and sorts its results (distance, then collider
// handle) so the answer never depends on memory layout.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_primitives.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng {
namespace detail {
namespace {

// Null for an object without a record, such as the probe in `overlapping`; `OverlapHits` tells the
// probe from the scene by this.
const PhysObject* recordOf(const btCollisionObject* o) { return static_cast<const PhysObject*>(o->getUserPointer()); }

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    // The layer is a bit number in the mask: layer 3 passes a mask of 8 and fails a mask of 4.
    // Objects without a record are refused, so code running after this filter can use the record
    // directly.
    bool accepts(const btBroadphaseProxy* proxy) const {
        const PhysObject* rec = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return rec && ((mask >> rec->layer) & 1u) && (triggers || !rec->trigger);
    }
};

// The Bullet shape of a collider and its world pose.
const btCollisionShape* shapeOf(const PhysObject& rec, const Collider& c, btTransform& pose) {
    // The pose starts as the whole object's. A body's shape is a compound whose children are in
    // the same order as `colliders`, so the matching index also gives the child's own offset.
    pose = rec.bullet->getWorldTransform();
    if (rec.kind != PhysObject::Kind::Body || rec.colliders.empty()) return rec.shape;
    const auto* compound = static_cast<const btCompoundShape*>(rec.shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (rec.colliders[static_cast<std::size_t>(i)] == &c) {
            pose = pose * compound->getChildTransform(i);
            return compound->getChildShape(i);
        }
    // The collider is not part of this record, and callers treat null as having no shape.
    return nullptr;
}

// Whether a point lies inside a collider's solid (boxes, spheres and capsules exactly; hulls are judged
// by a hit at the very start; meshes have no inside).
bool startsInside(const Collider& c, const Vec3& point, float hitDistance) {
    // A collider without a Bullet object contains nothing, so this gives false for it.
    const PhysObject* rec = c.physObject();
    btTransform pose;
    const btCollisionShape* shape = rec ? shapeOf(*rec, c, pose) : nullptr;
    if (!shape) return false;
    // The decision rests on `hitDistance` alone: a ray that meets a hull within 1e-5 counts as
    // starting inside it. Passing infinity, as `closestPoint` does, means a hull is never judged
    // inside here.
    if (shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) return hitDistance <= 1e-5f;
    return insidePrimitive(*shape, pose.invXform(toBt(point)));
}

// Normalizes the normal, so callers may pass one of any nonzero length. They pass -1 as `triangle`
// for anything that is not a mesh.
RaycastHit makeHit(Collider& c, const Vec3& point, const Vec3& normal, float distance, int triangle) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normalize(normal);
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = c.attachedRigidbody();
    hit.gameObject = &c.gameObject();
    hit.triangleIndex = triangle;
    return hit;
}

// Distances are compared exactly, and ties fall to the collider handle and then the triangle. Two
// colliders hit at distance 2 come out with the lower handle first, however they were found.
bool hitLess(const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    if (x.collider != y.collider) return handleLess(x.collider->handle(), y.collider->handle());
    return x.triangleIndex < y.triangleIndex;
}

// Compares the same three fields as `hitLess`, which is what puts equal hits next to each other
// for `std::unique`.
bool sameHit(const RaycastHit& x, const RaycastHit& y) {
    return x.distance == y.distance && x.collider == y.collider && x.triangleIndex == y.triangleIndex;
}

// Ray hits: boxes, spheres and capsules from our own exact test, static meshes from their own grid (both
// answered when Bullet's broad phase reaches them, which then skips them), hulls as Bullet reports them.
struct RayHits : btCollisionWorld::RayResultCallback, MeshRayReceiver {
    QueryFilter filter;
    Vec3 origin, direction;
    // Bullet and the mesh grid work in fractions of the ray; this turns them into distances.
    float length;
    std::vector<RaycastHit>& out;
    bool nearestOnly;
    const PhysObject* gridMesh = nullptr;  // the mesh whose grid is being walked
    RayHits(QueryFilter f, Vec3 o, Vec3 d, float l, std::vector<RaycastHit>& hits, bool nearest)
        : filter(f), origin(o), direction(d), length(l), out(hits), nearestOnly(nearest) {
        // Makes Bullet's own triangle test skip faces that point away from the ray.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Bullet asks through a const hook; our own tests add hits. True when Bullet must test the rest.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.accepts(proxy)) return false;
        const PhysObject* rec = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Casting const away is allowed because `raycastAll` creates this object as non-const.
        auto* self = const_cast<RayHits*>(this);
        if (rec->meshGrid) {
            self->walkGrid(*rec);
            return false;
        }
        return self->testPrimitives(*rec);
    }
    // The ray is moved into the mesh's space instead of moving the mesh. A rigid pose keeps
    // proportions, so a fraction along the local ray is the same fraction along the world ray.
    void walkGrid(const PhysObject& rec) {
        const btTransform& pose = rec.bullet->getWorldTransform();
        const Vec3 from = fromBt(pose.invXform(toBt(origin)));
        const Vec3 to = fromBt(pose.invXform(toBt(origin + direction * length)));
        // The grid reports just a triangle, a fraction and a local normal, so `hit` needs this to
        // know whose they are. It must be set before the walk.
        gridMesh = &rec;
        // The walk starts from the present limit, so in a nearest-only query hits found earlier
        // already shorten it.
        m_closestHitFraction = raycastMeshGrid(*rec.meshGrid, from, to, m_closestHitFraction, *this);
    }
    // The record's boxes, spheres and capsules; whether it holds other shapes (hulls) for Bullet to test.
    bool testPrimitives(const PhysObject& rec) {
        const btTransform& pose = rec.bullet->getWorldTransform();
        if (rec.shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            // A lone hull or other shape is left wholly to Bullet.
            if (!isRayPrimitive(rec.shape->getShapeType())) return true;
            // A shape that is not a compound belongs to a single collider, which `colliderAt`
            // returns for an index of -1 too.
            testPrimitive(rec.colliderAt(-1), *rec.shape, pose);
            return false;
        }
        const auto* compound = static_cast<const btCompoundShape*>(rec.shape);
        // One hull is enough to hand the whole compound to Bullet. For a body with a box and a
        // hull, the box is answered here, Bullet then reports both, and `keep` drops the second
        // box hit.
        bool others = false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape& child = *compound->getChildShape(i);
            if (!isRayPrimitive(child.getShapeType())) others = true;
            else testPrimitive(rec.colliderAt(i), child, pose * compound->getChildTransform(i));
        }
        return others;
    }
    void testPrimitive(Collider* c, const btCollisionShape& shape, const btTransform& pose) {
        const btVector3 o = pose.invXform(toBt(origin));
        // A ray starting inside a solid does not hit that collider at all, not even on its way
        // out.
        if (!c || insidePrimitive(shape, o)) return;
        // The transpose of a rotation is its inverse. The direction is turned but not moved and
        // keeps its unit length, so the distance found is in world units.
        const btVector3 d = pose.getBasis().transpose() * toBt(direction);
        float distance;
        btVector3 normal;
        // The limit is passed as a distance: a fraction of 0.25 on a ray of 40 lets the test look
        // no farther than 10.
        if (rayEntry(shape, o, d, m_closestHitFraction * length, distance, normal))
            add(*c, distance, fromBt(pose.getBasis() * normal), -1);
    }
    float hit(int triangle, float fraction, const Vec3& normal) override {
        const btVector3 worldNormal = gridMesh->bullet->getWorldTransform().getBasis() * toBt(normal);
        return keep(*gridMesh, triangle, fraction, fromBt(worldNormal));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet puts a compound's child index or a mesh's triangle number in the same field.
        // Without shape info the part is -1, which still finds the collider when the record has
        // just one.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const PhysObject* rec = recordOf(r.m_collisionObject);
        // Returning the present limit unchanged tells Bullet to go on as if nothing had been hit.
        return rec ? keep(*rec, part, r.m_hitFraction, fromBt(normal)) : m_closestHitFraction;
    }
    // One hit from Bullet or a mesh grid at `fraction` of the ray on part `part` (compound child or triangle)
    // of `rec`. Bullet also reports the boxes, spheres and capsules of a body holding hulls; our own test
    // has answered those already.
    float keep(const PhysObject& rec, int part, float fraction, const Vec3& normal) {
        Collider* c = rec.colliderAt(part);
        const float distance = fraction * length;
        // A dropped hit leaves the limit as it was, so surfaces behind a hull that the ray starts
        // inside are still found.
        if (!c || startsInside(*c, origin, distance)) return m_closestHitFraction;
        btTransform pose;
        const btCollisionShape* shape = shapeOf(rec, *c, pose);
        const int type = shape ? shape->getShapeType() : -1;
        if (isRayPrimitive(type)) return m_closestHitFraction;
        // A part number is passed on for meshes alone; for a compound it is a child index, which
        // would mislead as a triangle.
        return add(*c, distance, normal, type == TRIANGLE_MESH_SHAPE_PROXYTYPE ? part : -1);
    }
    float add(Collider& c, float distance, const Vec3& normal, int triangle) {
        // The point is worked out from the distance, so every source of hits gives it in the same
        // way. In nearest-only mode, a hit at 20 on a ray of 100 then sets the limit to 0.2 *
        // 1.00001 + 1e-7 = 0.2000021, about 20.0002 units.
        out.push_back(makeHit(c, origin + direction * distance, normal, distance, triangle));
        // Hits we drop never shrink the ray; one we keep does when only the nearest is wanted (a hair
        // beyond it, so hits at the same distance still come in and the collider order decides).
        if (nearestOnly) m_closestHitFraction = std::min(m_closestHitFraction, distance / length * (1 + 1e-5f) + 1e-7f);
        return m_closestHitFraction;
    }
};

// Bullet calls this for each contact point, so one collider can be added many times; `overlapping`
// removes the repeats.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    std::vector<Collider*>& out;
    OverlapHits(QueryFilter f, std::vector<Collider*>& hits) : filter(f), out(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap: Bullet also reports points that are merely close, and
        // these do not count as overlap.
        if (cp.getDistance() > 0) return 0;
        const PhysObject* rec = recordOf(w0->getCollisionObject());
        int index = index0;
        // The probe can be either of the two objects. If the first has no record it is the probe,
        // and the collider is then looked up from the other one with the other's index.
        if (!rec) {
            rec = recordOf(w1->getCollisionObject());
            index = index1;
        }
        if (Collider* c = rec ? rec->colliderAt(index) : nullptr) out.push_back(c);
        return 0;
    }
};

struct SweepHit : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    // Sorted by pointer, as the binary search below needs. `overlapping` leaves its list that way,
    // and a list holding just `self` is sorted by nature.
    const std::vector<Collider*>& ignore;  // sorted
    RaycastHit best;
    float length;
    SweepHit(QueryFilter f, const std::vector<Collider*>& skip, float l) : filter(f), ignore(skip), length(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysObject* rec = recordOf(r.m_hitCollisionObject);
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = rec ? rec->colliderAt(part) : nullptr;
        // Ignored colliders do not shorten the sweep, so what lies behind them can still be hit.
        if (!c || std::binary_search(ignore.begin(), ignore.end(), c)) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // At an equal fraction the lower handle wins, so the order in which Bullet visits the
        // colliders does not show in the result.
        if (r.m_hitFraction == m_closestHitFraction && best.collider && !handleLess(c->handle(), best.collider->handle()))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const bool mesh = rec->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
        // The hit point is used as a world position without conversion, unlike the normal, which
        // may come in the object's axes.
        best = makeHit(*c, fromBt(r.m_hitPointLocal), fromBt(n), r.m_hitFraction * length, mesh ? part : -1);
        return m_closestHitFraction;
    }
};

btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection, 5.1.5).
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    // Projections of the point on the two edges from a; when neither is positive, a is nearest.
    // The vertex and edge cases are tried in turn. For a=(0,0,0), b=(2,0,0), c=(0,2,0) and
    // p=(1,-1,0), d1=2 and d3=-2 make vc -8, so edge ab answers at 2/4 of its length: (1,0,0).
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No vertex or edge is nearest, so the point projects inside the face, and va, vb and vc are
    // its weights before scaling. With the same triangle and p=(0.5,0.5,3) they are 8, 4 and 4,
    // giving a quarter of each edge: (0.5,0.5,0).
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct NearestTriangle : btTriangleCallback {
    btVector3 point, best;
    // Infinity means that no triangle has been seen yet, and `closestOnMesh` tests for exactly
    // that value.
    float bestDistance2 = mathf::kInfinity;
    void processTriangle(btVector3* t, int, int) override {
        const btVector3 q = closestOnTriangle(point, t[0], t[1], t[2]);
        const float d2 = (q - point).length2();
        if (d2 < bestDistance2) bestDistance2 = d2, best = q;
    }
};

// The nearest point of a mesh's triangles: boxes of doubling size around the point until one holds a
// triangle, then one box as large as that distance, which holds every nearer triangle.
btVector3 closestOnMesh(const btConcaveShape& mesh, const btVector3& p) {
    NearestTriangle nearest;
    nearest.point = p;
    btVector3 lo, hi;
    mesh.getAabb(btTransform::getIdentity(), lo, hi);
    // The mesh's diagonal plus the distance from `p` to its middle: a box with this half size
    // holds the whole mesh. Doubling while below 2 * span + 1 makes the last box larger than that,
    // so the search cannot stop short.
    const float span = (hi - lo).length() + (p - (lo + hi) * 0.5f).length();
    for (float half = 0.5f; nearest.bestDistance2 == mathf::kInfinity && half < 2 * span + 1; half *= 2) {
        const btVector3 h(half, half, half);
        mesh.processAllTriangles(&nearest, p - h, p + h);
    }
    if (nearest.bestDistance2 == mathf::kInfinity) return p;
    // The first box can hold a far triangle in a corner while a nearer one lies just past a face.
    // With a half size of 1 a corner is 1.73 away, yet a triangle at 1.2 may be outside. The small
    // addition covers rounding.
    const float d = std::sqrt(nearest.bestDistance2) + 1e-4f;
    mesh.processAllTriangles(&nearest, p - btVector3(d, d, d), p + btVector3(d, d, d));
    return nearest.best;
}

// The nearest point of a shape to `p` (both in the shape's space), for a point outside it.
btVector3 closestOnShape(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Clamping each axis moves an outside point onto the surface: with half extents of 1,
            // (3, 0.5, -2) becomes (1, 0.5, -1).
            return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z())};
        }
        case SPHERE_SHAPE_PROXYTYPE: return p.normalized() * static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axisPoint(0, 0, 0);
            const int axis = capsule.getUpAxis();
            // Finds the nearest point of the capsule's inner segment, then goes one radius from it
            // toward `p`. With the axis along Y, half height 1 and radius 0.5, the point (2, 3, 0)
            // gives (0, 1, 0) on the segment and about (0.35, 1.35, 0) on the surface.
            axisPoint[axis] = std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return axisPoint + (p - axisPoint).normalized() * capsule.getRadius();
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: return closestOnMesh(static_cast<const btConcaveShape&>(shape), p);
        default: break;
    }
    if (!shape.isConvex()) return p;
    // Hulls: the distance between the shape and a point (a sphere of no size), by GJK.
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    // No penetration solver is passed, so this measures separation and cannot give a depth for
    // overlapping shapes.
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(&shape), &point, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform::getIdentity();
    input.m_transformB = btTransform(btQuaternion::getIdentity(), p);
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // No distance, or none above zero, means that the point is in or on the hull, and it is then
    // its own nearest point.
    if (!result.m_hasResult || result.m_distance <= 0) return p;
    // The result point lies on the second shape, the query point, with the normal leading toward
    // the hull; following it for the distance reaches the hull's surface.
    return result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance;
}

// How far a query from `origin` may reach: nothing for zero, negative or NaN distances, the far corner of
// the world's bounds for infinite ones.
float reach(PhysicsState& s, const Vec3& origin, float maxDistance) {
    // Written as a negated test because a NaN fails every comparison and so ends up here too.
    if (!(maxDistance > 0)) return 0;
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    s.broadphase.getBroadphaseAabb(lo, hi);
    // Takes the farther side on each axis: bounds from -10 to 10 and an origin at 4 give 14. The
    // length of these three is the distance to the farthest corner, and 1 is added so the query
    // ends beyond it.
    const Vec3 far = max(fromBt(hi) - origin, origin - fromBt(lo));
    return length(max(far, Vec3{})) + 1;
}

// A zero direction is refused without a warning, and callers must check this before they
// normalize.
bool usableQuery(const Vec3& origin, const Vec3& direction) {
    return finiteOrWarn(origin, "query origin") && finiteOrWarn(direction, "query direction") &&
           sqrLength(direction) > 0;
}

// Colliders overlapping `shape` at `pose`, sorted by pointer for lookups (callers sort by handle for output).
void overlapping(PhysicsState& s, btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                 std::vector<Collider*>& out) {
    out.clear();
    // The probe is never added to the world and gets no user pointer, so it cannot turn up in
    // other queries.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapHits hits(filter, out);
    s.world.contactTest(&probe, hits);
    // Repeats must be adjacent for `std::unique`, and the pointer order is what the binary search
    // in `SweepHit` uses.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace
}  // namespace detail

using namespace detail;

namespace {

QueryFilter filterFor(const PhysicsWorld& physics, uint32_t mask, QueryTriggerInteraction triggers) {
    // An explicit choice by the caller overrides the world's setting, which counts for `UseGlobal`
    // alone.
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? physics.queriesHitTriggers()
                                                                             : triggers == QueryTriggerInteraction::Collide;
    return {mask, hitTriggers};
}

btTransform btPose(const Vec3& p, const Quat& q) { return btTransform(toBt(normalize(q)), toBt(p)); }

// Queries are answered against the scene as it is now: colliders made (and, with auto-sync, moved) this
// frame included.
// (The world is never const itself; queries are const only to game code.)
void prepare(const PhysicsWorld& physics) {
    // Has to come before any record or shape is looked up, because a rebuild may replace them.
    // With auto-sync off, only objects waiting for a rebuild are brought up to date.
    if (physics.autoSyncTransforms()) const_cast<PhysicsWorld&>(physics).syncTransforms();
    else rebuildDirty(physics.world(), physics.state());
}

// Sweeps ignore what they start inside, or only `self` when given (the character mover must not pass
// through what it already grazes).
bool sweep(const PhysicsWorld& physics, btConvexShape& shape, const Vec3& origin, const Quat& orientation,
           const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
           Collider* self = nullptr) {
    // Cleared first, so every failing return leaves an empty hit and not the caller's old one.
    hit = {};
    PhysicsState& s = physics.state();
    if (!usableQuery(origin, direction)) return false;
    const float length = reach(s, origin, maxDistance);
    if (length <= 0) return false;
    const QueryFilter filter = filterFor(physics, mask, triggers);
    const btTransform from = btPose(origin, orientation);
    // Otherwise the shape is first tested at its start pose with the same filter, and whatever it
    // overlaps there is ignored for the whole sweep.
    if (self) s.ignoreScratch.assign(1, self);
    else overlapping(s, shape, from, filter, s.ignoreScratch);
    // Both ends have the same orientation, so the shape slides without turning.
    const btTransform to = btPose(origin + normalize(direction) * length, orientation);
    SweepHit result(filter, s.ignoreScratch, length);
    s.world.convexSweepTest(&shape, from, to, result);
    if (!result.best.collider) return false;
    hit = result.best;
    return true;
}

int copyOverlaps(PhysicsState& s, std::span<Collider*> results) {
    auto& found = s.colliderScratch;
    // Replaces the pointer order by handle order before cutting the list. With 5 colliders found
    // and room for 3, the three lowest handles are stored and 3 is returned, not 5.
    std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return handleLess(x->handle(), y->handle()); });
    const std::size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

}  // namespace

bool detail::sweepCapsuleFrom(const PhysicsWorld& physics, Collider& self, const Vec3& center, float halfHeight,
                              float radius, const Vec3& direction, float distance, uint32_t mask, RaycastHit& hit) {
    // Unlike the public casts, this does not sync moved transforms, even when auto-sync is on.
    rebuildDirty(physics.world(), physics.state());
    // Bullet wants the full distance between the centres of the two end caps, hence twice the half
    // height.
    btCapsuleShape shape(std::max(radius, 1e-4f), 2 * halfHeight);
    return sweep(physics, shape, center, Quat::identity(), direction, hit, distance, mask, QueryTriggerInteraction::Ignore,
                 &self);
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) const {
    PhysicsState& s = *state_;
    prepare(*this);
    if (!usableQuery(origin, direction)) return 0;
    const float length = reach(s, origin, maxDistance);
    if (length <= 0) return 0;
    const Vec3 dir = normalize(direction);
    s.hitScratch.clear();
    // Room for a single hit turns on the nearest-only mode, which shortens the ray as hits come
    // in. With more room all hits are collected, since the nearest ones are known only after
    // sorting.
    RayHits collect(filterFor(*this, layerMask, triggers), origin, dir, length, s.hitScratch, hits.size() == 1);
    s.world.rayTest(toBt(origin), toBt(origin + dir * length), collect);
    std::sort(s.hitScratch.begin(), s.hitScratch.end(), hitLess);
    // A mesh triangle lying in several of the cells a ray walks reports its hit in each.
    s.hitScratch.erase(std::unique(s.hitScratch.begin(), s.hitScratch.end(), sameHit), s.hitScratch.end());
    // When there are more hits than room, the farthest are left out, and the return value counts
    // the stored ones.
    const std::size_t n = std::min(s.hitScratch.size(), hits.size());
    std::copy_n(s.hitScratch.begin(), n, hits.begin());
    return static_cast<int>(n);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) const {
    hit = {};
    // A span of one over `hit` selects the nearest-only mode. On a miss nothing is written, so
    // `hit` stays empty from the line above.
    return raycastAll(origin, direction, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask, triggers) == 1;
}

bool PhysicsWorld::linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                            QueryTriggerInteraction triggers) const {
    // The direction need not be of unit length, as `raycastAll` normalizes it. When both ends are
    // the same point the direction is zero and the answer is false.
    return raycast(start, end - start, hit, length(end - start), layerMask, triggers);
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    // `sweep` does not prepare the scene itself, so each public cast has to do it first.
    prepare(*this);
    // A zero or negative radius is raised to 1e-4, so the cast behaves almost like a ray instead
    // of failing.
    btSphereShape shape(std::max(radius, 1e-4f));
    return sweep(*this, shape, origin, Quat::identity(), direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::capsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, uint32_t layerMask,
                               QueryTriggerInteraction triggers) const {
    prepare(*this);
    // `sweep` would have cleared the hit, but it is not reached on this path, so that is done
    // here.
    if (!finiteOrWarn(point1, "capsule point") || !finiteOrWarn(point2, "capsule point")) return hit = {}, false;
    // The two points are the centres of the end caps: points 2 apart with a radius of 0.5 make a
    // capsule 3 long, placed at their midpoint. Bullet's capsule stands along Y, so it is turned
    // onto the line between them.
    btCapsuleShape shape(std::max(radius, 1e-4f), length(point2 - point1));
    const Quat along = fromToRotation(Vec3::up(), point2 - point1);
    return sweep(*this, shape, (point1 + point2) * 0.5f, along, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                           const Quat& orientation, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
    prepare(*this);
    if (!finiteOrWarn(halfExtents, "box half extents")) return hit = {}, false;
    // Each axis is raised to at least 1e-4, so a flat box is swept as a very thin slab.
    btBoxShape shape(toBt(max(halfExtents, Vec3{1e-4f, 1e-4f, 1e-4f})));
    return sweep(*this, shape, center, orientation, direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::overlapSphere(const Vec3& position, float radius, std::span<Collider*> results, uint32_t layerMask,
                                QueryTriggerInteraction triggers) const {
    PhysicsState& s = *state_;
    prepare(*this);
    // Overlaps refuse a radius that is not positive, where the casts raise it to a minimum; a NaN
    // radius is refused by the same test.
    if (!finiteOrWarn(position, "overlap position") || !(radius > 0)) return 0;
    btSphereShape shape(radius);
    overlapping(s, shape, btPose(position, Quat::identity()), filterFor(*this, layerMask, triggers), s.colliderScratch);
    return copyOverlaps(s, results);
}

int PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                             const Quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    PhysicsState& s = *state_;
    prepare(*this);
    if (!finiteOrWarn(center, "overlap centre") || !finiteOrWarn(halfExtents, "box half extents")) return 0;
    // One axis of zero or less gives no results, so a flat box overlaps nothing here although
    // `boxCast` accepts it.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return 0;
    btBoxShape shape(toBt(halfExtents));
    overlapping(s, shape, btPose(center, orientation), filterFor(*this, layerMask, triggers), s.colliderScratch);
    return copyOverlaps(s, results);
}

int PhysicsWorld::overlapCapsule(const Vec3& point0, const Vec3& point1, float radius, std::span<Collider*> results,
                                 uint32_t layerMask, QueryTriggerInteraction triggers) const {
    PhysicsState& s = *state_;
    prepare(*this);
    if (!finiteOrWarn(point0, "capsule point") || !finiteOrWarn(point1, "capsule point") || !(radius > 0)) return 0;
    btCapsuleShape shape(radius, length(point1 - point0));
    const Quat along = fromToRotation(Vec3::up(), point1 - point0);
    overlapping(s, shape, btPose((point0 + point1) * 0.5f, along), filterFor(*this, layerMask, triggers),
                s.colliderScratch);
    return copyOverlaps(s, results);
}

bool PhysicsWorld::checkCapsule(const Vec3& point0, const Vec3& point1, float radius, uint32_t layerMask,
                                QueryTriggerInteraction triggers) const {
    // One slot is enough for a yes or no. The overlap still gathers every collider before the list
    // is cut, so this costs as much as the full query; the other two checks work in the same way.
    Collider* any = nullptr;
    return overlapCapsule(point0, point1, radius, std::span<Collider*>(&any, 1), layerMask, triggers) > 0;
}

bool PhysicsWorld::checkSphere(const Vec3& position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction triggers) const {
    Collider* any = nullptr;
    return overlapSphere(position, radius, std::span<Collider*>(&any, 1), layerMask, triggers) > 0;
}

bool PhysicsWorld::checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, uint32_t layerMask,
                            QueryTriggerInteraction triggers) const {
    Collider* any = nullptr;
    return overlapBox(center, halfExtents, std::span<Collider*>(&any, 1), orientation, layerMask, triggers) > 0;
}

Vec3 Collider::closestPoint(const Vec3& position) const {
    if (!finiteOrWarn(position, "closest point position")) return position;
    // Done before `physObject()` is read below, since a rebuild can change which record the
    // collider has.
    if (PhysicsWorld* physics = PhysicsWorld::of(gameObject().world())) prepare(*physics);
    btTransform pose;
    const btCollisionShape* shape = physObject() ? shapeOf(*physObject(), *this, pose) : nullptr;
    // Without a shape, or from inside a box, sphere or capsule, the position is its own answer.
    // Hulls go on to the distance test, which returns the point itself when it is inside.
    if (!shape || startsInside(*this, position, mathf::kInfinity)) return position;
    const btVector3 local = pose.invXform(toBt(position));
    // The search runs in the shape's own space, where its centre and axes are simple, and the
    // result is turned back to world space.
    return fromBt(pose * closestOnShape(*shape, local));
}

}  // namespace eng
