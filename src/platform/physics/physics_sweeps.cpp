// Sweeps of fast bodies. Bullet checks contacts only at the poses of each step, so a bullet-sized body
// moving metres per step would pass through thin walls and trigger volumes unseen (and Bullet's own
// continuous collision ignores triggers). A continuous body is therefore swept as a sphere from where its
// move began (a written pose, a move command or the last step) to where the step left it: triggers met on
// the way are reported as touched this step, and a dynamic body is put back just before the first solid
// surface, touching it and losing its speed into it. Moves shorter than the sphere's radius need no sweep.
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace eng::detail {
namespace {

constexpr float kMinimumRadius = 0.005f;
// How deep into a wall a stopped body is left: Bullet makes a contact for the next step only between
// shapes that touch or overlap, never across a gap.
constexpr float kContactDepth = 0.0005f;

const PhysObject* recordOf(const btCollisionObject* o) { return static_cast<const PhysObject*>(o->getUserPointer()); }

struct PathHit {
    float fraction;
    Collider* collider;
    bool trigger;
    Vec3 point, normal;
};

// Everything the sphere meets on its way (or starts in, which is left out by the caller), for one body.
struct PathHits : btCollisionWorld::ConvexResultCallback {
    const PhysObject& self;
    const PairFilter& filter;
    std::vector<PathHit>& out;
    PathHits(const PhysObject& own, const PairFilter& pairs, std::vector<PathHit>& hits)
        : self(own), filter(pairs), out(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysObject* rec = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!rec || rec->body == self.body) return false;
        return (filter.matrix[static_cast<std::size_t>(self.layer)] >> rec->layer) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysObject* rec = recordOf(r.m_hitCollisionObject);
        Collider* c = rec->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c) return 1;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out.push_back({r.m_hitFraction, c, rec->trigger, fromBt(r.m_hitPointLocal), fromBt(n)});
        return 1;  // keep every hit: triggers before the first wall all count
    }
};

// Colliders the sphere already touches where the move starts: those are the discrete contacts' business.
struct StartOverlaps : btCollisionWorld::ContactResultCallback {
    const PathHits& path;
    std::vector<const Collider*>& out;
    StartOverlaps(const PathHits& p, std::vector<const Collider*>& o) : path(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return path.needsCollision(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;  // near is not inside: a body left at a wall must meet it again
        const PhysObject* rec = recordOf(w1->getCollisionObject());
        int index = index1;
        if (!rec) {
            rec = recordOf(w0->getCollisionObject());
            index = index0;
        }
        if (const Collider* c = rec ? rec->colliderAt(index) : nullptr) out.push_back(c);
        return 0;
    }
};

float smallestHalfExtent(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return std::max(kMinimumRadius, 0.5f * std::min({size.x(), size.y(), size.z()}));
}

void sweep(PhysicsState& state, PhysObject& rec) {
    btRigidBody& body = *rec.rigid();
    // The body's own solid shape, or for a body of triggers only (a bullet), its first riding trigger.
    const PhysObject* carrier = rec.colliders.empty() ? nullptr : &rec;
    if (!carrier)
        for (const auto& other : state.objects)
            if (other->kind == PhysObject::Kind::RidingTrigger && other->body == rec.body) {
                carrier = other.get();
                break;
            }
    if (!carrier) return;
    const btVector3 shift = carrier->bullet->getWorldTransform().getOrigin() - body.getWorldTransform().getOrigin();
    const btVector3 from = rec.sweepFrom.getOrigin() + shift;
    const btVector3 to = body.getWorldTransform().getOrigin() + shift;
    const float radius = smallestHalfExtent(*carrier->bullet);
    if ((to - from).length() <= radius) return;

    btSphereShape sphere(radius);
    std::vector<PathHit> hits;
    PathHits path(rec, state.filter, hits);
    std::vector<const Collider*> startsIn;
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    StartOverlaps overlaps(path, startsIn);
    state.world.contactTest(&probe, overlaps);
    state.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), path);
    std::stable_sort(hits.begin(), hits.end(), [](const PathHit& a, const PathHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : handleLess(a.collider->handle(), b.collider->handle());
    });

    Collider* mover = carrier->colliders[0];
    const bool solidMover = carrier == &rec && !rec.trigger;
    for (const PathHit& hit : hits) {
        if (std::find(startsIn.begin(), startsIn.end(), hit.collider) != startsIn.end()) continue;
        if (hit.trigger || !solidMover) {
            state.sweptTriggers.push_back({mover, hit.collider, hit.point, hit.normal});
            continue;
        }
        if (!rec.dynamic) continue;  // kinematic bodies go where they are told
        // Bullet's sweep stops short by up to the shapes' margins, so place the body from the surface met.
        const btVector3 travel = to - from;
        const float length = travel.length();
        const btVector3 dir = travel / length;
        const btVector3 n = toBt(hit.normal);
        const float closing = dir.dot(n);
        float reach = hit.fraction * length;
        if (closing < -1e-4f) reach = (radius - kContactDepth - (from - toBt(hit.point)).dot(n)) / closing;
        btTransform placed = body.getWorldTransform();
        placed.setOrigin(rec.sweepFrom.getOrigin() + dir * std::clamp(reach, 0.0f, length));
        body.setWorldTransform(placed);
        body.setInterpolationWorldTransform(placed);
        state.world.updateSingleAabb(&body);
        // The speed into the surface goes here rather than in the next step's contact; that contact still
        // reports the speed of the impact.
        const btVector3 v = body.getLinearVelocity();
        if (v.dot(n) < 0) {
            body.setLinearVelocity(v - n * v.dot(n));
            rec.impactVelocity = fromBt(v);
            rec.hasImpact = true;
        }
        break;
    }
}

}  // namespace

void beginSweep(PhysObject& rec) {
    if (rec.sweepPending || !rec.bullet) return;
    rec.sweepFrom = rec.bullet->getWorldTransform();
    rec.sweepPending = true;
}

void finishSweeps(PhysicsState& state) {
    for (auto& rec : state.objects) {
        if (rec->kind != PhysObject::Kind::Body || !rec->sweepPending) continue;
        rec->sweepPending = false;
        sweep(state, *rec);
    }
}

}  // namespace eng::detail
