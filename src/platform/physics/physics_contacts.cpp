// Contact and trigger reports: after each step the touching collider pairs are gathered from Bullet's
// contact manifolds, sorted by the colliders' handles and diffed with the previous step's ledger, giving
// one enter, stay or exit per pair in that order. Callbacks may remove or deactivate anything: every
// collider and recipient is looked up again by handle before each call.
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng::detail {
namespace {

// Bullet's contact distance is negative while shapes overlap, and its manifolds also keep points
// with a small gap. A gap of 0.005 still counts as touching here, while one of 0.02 is skipped.
constexpr float kTouchDistance = 0.01f;  // manifold points farther apart than this do not count as touching

enum class Phase { Enter, Stay, Exit };

// Holds its own copy of the pair, because the ledger can be erased from by a callback while later
// events are still waiting to be delivered.
struct Event {
    Phase phase;
    ContactPair pair;  // points index into the event point list
};

// One touching point, already turned so that `first` is the lower handle and `a` belongs to it.
// Sorting these brings all points of a pair together, even when they come from different
// manifolds.
struct RawPoint {
    Handle first, second;
    Collider* a;
    Collider* b;
    bool trigger;
    ContactPoint point;  // as seen by a
    Vec3 impulseOnA;
    Vec3 relativeVelocity;
};

// By the time contacts are gathered the solver has already changed a dynamic body's velocity, so
// the one saved before the step is used. Other bodies give Bullet's current linear velocity, and
// the remaining records count as standing still.
Vec3 velocityBefore(const PhysObject& rec) {
    if (rec.dynamic) return rec.velocityBeforeStep;
    if (const btRigidBody* rb = rec.rigid()) return fromBt(rb->getLinearVelocity());
    return {};
}

void gather(PhysicsState& s, std::vector<RawPoint>& raw) {
    raw.clear();
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        const auto* r0 = static_cast<const PhysObject*>(m->getBody0()->getUserPointer());
        const auto* r1 = static_cast<const PhysObject*>(m->getBody1()->getUserPointer());
        if (!r0 || !r1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = r0->colliderAt(pt.m_index0);
            Collider* c1 = r1->colliderAt(pt.m_index1);
            if (!c0 || !c1) continue;
            const Vec3 normalOn0 = fromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
            // The midpoint of the two surface points is the same seen from either side, so it
            // needs no change when the pair is swapped below.
            const Vec3 where = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // The applied impulse is a scalar along the normal, and the normal points toward body
            // 0, so the product is the push that body 0 received.
            const Vec3 impulseOn0 = normalOn0 * pt.getAppliedImpulse();
            const Vec3 relative = velocityBefore(*r1) - velocityBefore(*r0);
            const bool trigger = r0->trigger || r1->trigger;
            // The lower handle becomes `a`. When that is collider 1, the normal, impulse and
            // relative velocity change sign with the swap. Handles with indices 7 and 3 are thus
            // stored as (3, 7) whichever order Bullet used, which lets the diff match them between
            // steps.
            if (handleLess(c0->handle(), c1->handle()))
                raw.push_back({c0->handle(), c1->handle(), c0, c1, trigger, {where, normalOn0, pt.getDistance()},
                               impulseOn0, relative});
            else
                raw.push_back({c1->handle(), c0->handle(), c1, c0, trigger, {where, -normalOn0, pt.getDistance()},
                               -impulseOn0, -relative});
        }
    }
    // Passed triggers have no impulse or relative velocity to report. They join the same list as
    // the manifold points, so a trigger that was both passed and touched still makes one pair.
    for (const SweptTrigger& t : s.sweptTriggers) {
        if (handleLess(t.mover->handle(), t.other->handle()))
            raw.push_back({t.mover->handle(), t.other->handle(), t.mover, t.other, true, {t.point, -t.normal, 0}, {}, {}});
        else
            raw.push_back({t.other->handle(), t.mover->handle(), t.other, t.mover, true, {t.point, t.normal, 0}, {}, {}});
    }
    // Clearing makes a pass last one step: unless the pair is found again, the next diff turns its
    // enter into an exit.
    s.sweptTriggers.clear();
    // The grouping below compares with the last pair alone, so equal pairs must be adjacent.
    // Stability keeps a pair's points in gathering order, which decides whose relative velocity
    // and trigger flag the pair takes.
    std::stable_sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.first != y.first ? handleLess(x.first, y.first) : handleLess(x.second, y.second);
    });
    s.current.clear();
    s.currentPoints.clear();
    for (const RawPoint& r : raw) {
        if (s.current.empty() || s.current.back().first != r.first || s.current.back().second != r.second) {
            ContactPair pair;
            pair.first = r.first;
            pair.second = r.second;
            pair.a = r.a;
            pair.b = r.b;
            pair.trigger = r.trigger;
            pair.pointBegin = static_cast<int>(s.currentPoints.size());
            pair.relativeVelocity = r.relativeVelocity;
            s.current.push_back(pair);
        }
        ContactPair& pair = s.current.back();
        // Impulses add up over the points, while the relative velocity stays that of the first.
        // Two points pushing with 2 and 3 along the same normal give the pair 5.
        pair.impulseOnA += r.impulseOnA;
        ++pair.pointCount;
        s.currentPoints.push_back(r.point);
    }
}

// Takes the pair by value so that moving it to the event's point list leaves the source alone. A
// pair with its 2 points at index 6, added when `eventPoints` holds 3, gets `pointBegin` 3 in the
// event and keeps 6 in its ledger.
void addEvent(std::vector<Event>& events, std::vector<ContactPoint>& eventPoints, Phase phase, ContactPair pair,
              const std::vector<ContactPoint>& points) {
    const auto begin = points.begin() + pair.pointBegin;
    pair.pointBegin = static_cast<int>(eventPoints.size());
    eventPoints.insert(eventPoints.end(), begin, begin + pair.pointCount);
    events.push_back({phase, pair});
}

// Looks the collider up again: null when it was removed since the event was recorded.
Collider* stillThere(World& world, Handle h, Collider* expected) {
    // The stored pointer is compared without being dereferenced, so it may dangle until the handle
    // has resolved to it.
    return world.resolveComponent(h) == expected ? expected : nullptr;
}

void callObject(World& world, GameObject& object, Phase phase, bool trigger, Collider& other, const Collision& collision) {
    // Handles are copied first because a callback may change the component list. Components added
    // during the calls are not called in this round.
    std::vector<Handle> recipients;
    for (const auto& c : object.components()) recipients.push_back(c->handle());
    for (Handle h : recipients) {
        Component* c = world.resolveComponent(h);
        // Checked before each call, so a component that an earlier callback disabled, removed or
        // deactivated stays silent.
        if (!c || c->removed() || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        if (trigger) {
            if (phase == Phase::Enter) c->onTriggerEnter(other);
            else if (phase == Phase::Stay) c->onTriggerStay(other);
            else c->onTriggerExit(other);
        } else {
            if (phase == Phase::Enter) c->onCollisionEnter(collision);
            else if (phase == Phase::Stay) c->onCollisionStay(collision);
            else c->onCollisionExit(collision);
        }
    }
}

// Tells `self`'s object (and its body's object when that is another) about `other`.
void deliverSide(World& world, Phase phase, const ContactPair& pair, Collider& self, Collider& other, bool selfIsA,
                 const ContactPoint* points) {
    Collision collision;
    if (!pair.trigger) {
        // The pair is stored from a's view, so b gets everything negated: a normal of (0, 1, 0)
        // for a is (0, -1, 0) for b.
        const float sign = selfIsA ? 1.0f : -1.0f;
        collision.contacts.assign(points, points + pair.pointCount);
        for (ContactPoint& p : collision.contacts) p.normal = p.normal * sign;
        collision.relativeVelocity = pair.relativeVelocity * sign;
        collision.impulse = pair.impulseOnA * sign;
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.gameObject = &other.gameObject();
    }
    const Handle selfHandle = self.handle();
    Rigidbody* body = self.attachedRigidbody();
    // Taken before any callback runs, since the callbacks may destroy the collider or the body. It
    // stays empty when the body sits on the collider's own object, which would otherwise be told
    // twice.
    const Handle bodyObject = body && &body->gameObject() != &self.gameObject() ? body->gameObject().handle() : Handle{};
    callObject(world, self.gameObject(), phase, pair.trigger, other, collision);
    if (bodyObject.empty() || world.resolveComponent(selfHandle) != &self) return;
    if (GameObject* o = world.resolve(bodyObject)) callObject(world, *o, phase, pair.trigger, other, collision);
}

void deliver(World& world, Phase phase, const ContactPair& pair, const ContactPoint* points) {
    // Both colliders must still resolve, for exits too, so `exitPairsOf` has to run while its
    // collider's handle is still valid. The second lookup is needed because a's callbacks may have
    // removed either one.
    Collider* a = stillThere(world, pair.first, pair.a);
    Collider* b = stillThere(world, pair.second, pair.b);
    if (!a || !b) return;
    deliverSide(world, phase, pair, *a, *b, true, points);
    a = stillThere(world, pair.first, pair.a);
    b = stillThere(world, pair.second, pair.b);
    if (a && b) deliverSide(world, phase, pair, *b, *a, false, points);
}

// The binary search relies on the ledger being sorted by `pairLess`; erasing pairs keeps that
// order. The trigger flag must match as well, as a solid contact and a trigger contact are
// different kinds of pair.
bool inLedger(const PhysicsState& s, const ContactPair& pair) {
    const auto at = std::lower_bound(s.ledger.begin(), s.ledger.end(), pair, pairLess);
    return at != s.ledger.end() && !pairLess(pair, *at) && at->trigger == pair.trigger;
}

}  // namespace

bool handleLess(Handle x, Handle y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

// Must order pairs exactly as the sort in `gather` does, because the merge in `updateContacts`
// walks both lists on that assumption.
bool pairLess(const ContactPair& x, const ContactPair& y) {
    return x.first != y.first ? handleLess(x.first, y.first) : handleLess(x.second, y.second);
}

void updateContacts(World& world, PhysicsState& s) {
    static std::vector<RawPoint> raw;  // reused: steps do not allocate once warm
    gather(s, raw);
    std::vector<Event> events;
    std::vector<ContactPoint> eventPoints;
    std::size_t i = 0, j = 0;
    // Merges two sorted lists. With A and B in the ledger and B and C touching now, A exits, B
    // stays and C enters. The end-of-list tests come first so that neither index is read past its
    // list.
    while (i < s.ledger.size() || j < s.current.size()) {
        if (j == s.current.size() || (i < s.ledger.size() && pairLess(s.ledger[i], s.current[j]))) {
            addEvent(events, eventPoints, Phase::Exit, s.ledger[i++], s.ledgerPoints);
        } else if (i == s.ledger.size() || pairLess(s.current[j], s.ledger[i])) {
            addEvent(events, eventPoints, Phase::Enter, s.current[j++], s.currentPoints);
        } else if (s.ledger[i].trigger != s.current[j].trigger) {
            // A trigger flag switched while touching: the old kind of contact ends, the new one begins.
            addEvent(events, eventPoints, Phase::Exit, s.ledger[i++], s.ledgerPoints);
            addEvent(events, eventPoints, Phase::Enter, s.current[j++], s.currentPoints);
        } else {
            // A stay carries this step's points and impulse, while an exit has just those of the
            // last step in which the pair touched.
            addEvent(events, eventPoints, Phase::Stay, s.current[j++], s.currentPoints);
            ++i;
        }
    }
    // Swapped before any callback, so that `exitPairsOf` called from one works on the pairs
    // touching now. The points must move along, since the pairs index into them.
    s.ledger.swap(s.current);
    s.ledgerPoints.swap(s.currentPoints);
    for (const Event& e : events) {
        // A pair dropped by a callback (its collider left) gets no further enter or stay.
        if (e.phase != Phase::Exit && !inLedger(s, e.pair)) continue;
        deliver(world, e.phase, e.pair, eventPoints.data() + e.pair.pointBegin);
    }
}

void exitPairsOf(World& world, PhysicsState& s, const Collider& collider) {
    const Handle h = collider.handle();
    std::vector<Event> events;
    std::vector<ContactPoint> eventPoints;
    for (const ContactPair& pair : s.ledger)
        if (pair.first == h || pair.second == h) addEvent(events, eventPoints, Phase::Exit, pair, s.ledgerPoints);
    if (events.empty()) return;
    // Pairs leave the ledger before the callbacks, so a nested call for the same collider finds
    // nothing and no exit comes twice. The points stay behind in `ledgerPoints`, which keeps the
    // other pairs' `pointBegin` valid.
    std::erase_if(s.ledger, [&](const ContactPair& pair) { return pair.first == h || pair.second == h; });
    for (const Event& e : events) deliver(world, e.phase, e.pair, eventPoints.data() + e.pair.pointBegin);
}

}  // namespace eng::detail
