// The wheel step of one body, run just before the physics step. Each wheel casts a ray down its suspension;
// the spring carries the wheel's share of the body's weight at the target position, plus spring and damper
// around it. Then a few rounds of sequential impulses solve, per wheel, the brake (holding the wheel's spin
// at zero), the forward grip (matching the tyre's surface speed to the ground) and the sideways grip
// (cancelling sideways sliding), each limited by its friction curve times the load. Gravity of the coming
// step is counted in, so a braked car on a slope stays put rather than creeping.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace eng::detail {
namespace {

constexpr int kSolverRounds = 6;

// The nearest solid surface under a wheel, skipping its own body, triggers and layers it does not collide with.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysObject& self;
    const PairFilter& filter;
    int part = -1;
    WheelRay(const btVector3& from, const btVector3& to, const PhysObject& own, const PairFilter& pairs)
        : ClosestRayResultCallback(from, to), self(own), filter(pairs) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* rec = static_cast<const PhysObject*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (!rec || rec->trigger || (rec->body && rec->body == self.body)) return false;
        return (filter.matrix[static_cast<std::size_t>(self.layer)] >> rec->layer) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct Contact {
    WheelCollider* wheel;
    float inertia;
    bool grounded;
    btVector3 offset;  // contact point from the body's centre of mass
    btVector3 forward, right;
    const btRigidBody* ground;
    btVector3 groundOffset;
    float forwardLimit, sidewaysLimit;  // impulse limits for this step
    float brakeLimit;
    float forwardImpulse, sidewaysImpulse, brakeImpulse;  // accumulated this step
};

btVector3 groundVelocity(const Contact& c) {
    return c.ground ? c.ground->getVelocityInLocalPoint(c.groundOffset) : btVector3(0, 0, 0);
}

// How much the body's point speed along `direction` changes per unit of impulse there.
float responseAt(const btRigidBody& body, const btVector3& offset, const btVector3& direction) {
    const btVector3 turn = body.getInvInertiaTensorWorld() * offset.cross(direction);
    return body.getInvMass() + direction.dot(turn.cross(offset));
}

float accumulate(float& total, float delta, float limit) {
    const float next = std::clamp(total + delta, -limit, limit);
    const float applied = next - total;
    total = next;
    return applied;
}

void solve(btRigidBody& body, std::vector<Contact>& contacts) {
    for (int round = 0; round < kSolverRounds; ++round) {
        for (Contact& c : contacts) {
            WheelCollider::State& s = c.wheel->state();
            if (c.brakeLimit > 0)
                s.angularVelocity += accumulate(c.brakeImpulse, -s.angularVelocity * c.inertia, c.brakeLimit) / c.inertia;
            if (!c.grounded) continue;
            const float r = c.wheel->radius();
            const float along = (body.getVelocityInLocalPoint(c.offset) - groundVelocity(c)).dot(c.forward);
            const float forwardMass = responseAt(body, c.offset, c.forward) + r * r / c.inertia;
            const float push = accumulate(c.forwardImpulse, (s.angularVelocity * r - along) / forwardMass, c.forwardLimit);
            body.applyImpulse(c.forward * push, c.offset);
            s.angularVelocity -= push * r / c.inertia;
            const float across = (body.getVelocityInLocalPoint(c.offset) - groundVelocity(c)).dot(c.right);
            const float side = accumulate(c.sidewaysImpulse, -across / responseAt(body, c.offset, c.right), c.sidewaysLimit);
            body.applyImpulse(c.right * side, c.offset);
        }
    }
}

}  // namespace

void stepWheels(PhysicsState& state, PhysObject& rec, float step) {
    btRigidBody& body = *rec.rigid();
    const btTransform& pose = body.getWorldTransform();
    const Quat rotation = fromBt(pose.getRotation());
    const Vec3 objectPosition = fromBt(pose.getOrigin()) - rotation * rec.offset;
    const btVector3 gravity = rec.dynamic ? body.getGravity() : btVector3(0, 0, 0);
    const float weightShare = rec.dynamic ? body.getMass() * gravity.length() / static_cast<float>(rec.wheels.size()) : 0;
    bool driven = false;

    static std::vector<Contact> contacts;
    contacts.clear();
    for (const WheelMount& mount : rec.wheels) {
        WheelCollider& wheel = *mount.wheel;
        WheelCollider::State& s = wheel.state();
        const Quat frame = rotation * mount.rotation * angleAxis(wheel.steerAngle(), Vec3::up());
        const Vec3 up = frame * Vec3::up();
        const Vec3 attach = objectPosition + rotation * mount.position;
        const float travel = wheel.suspensionDistance();
        const float r = wheel.radius();
        const btVector3 from = toBt(attach);
        WheelRay ray(from, toBt(attach - up * (travel + r)), rec, state.filter);
        state.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);

        Contact c{};
        c.wheel = &wheel;
        c.inertia = 0.5f * wheel.mass() * r * r;
        c.grounded = ray.hasHit();
        c.brakeLimit = wheel.brakeTorque() * step;
        s.angularVelocity += wheel.motorTorque() * step / c.inertia;
        driven = driven || wheel.motorTorque() != 0;
        WheelHit hit;
        if (c.grounded) {
            const auto* hitRec = static_cast<const PhysObject*>(ray.m_collisionObject->getUserPointer());
            const Vec3 normal = normalize(fromBt(ray.m_hitNormalWorld));
            hit.point = fromBt(ray.m_hitPointWorld);
            hit.normal = normal;
            hit.collider = hitRec->colliderAt(ray.part);
            c.ground = btRigidBody::upcast(ray.m_collisionObject);
            if (c.ground) c.groundOffset = ray.m_hitPointWorld - c.ground->getCenterOfMassPosition();
            c.offset = ray.m_hitPointWorld - body.getCenterOfMassPosition();
            s.extension = std::clamp(ray.m_closestHitFraction * (travel + r) - r, 0.0f, travel);

            const Vec3 forward = normalize(projectOnPlane(frame * Vec3::forward(), normal));
            const Vec3 right = cross(normal, forward);
            c.forward = toBt(forward);
            c.right = toBt(right);
            const btVector3 v = body.getVelocityInLocalPoint(c.offset) - groundVelocity(c);
            const float compression = travel - s.extension;
            const float closing = -v.dot(toBt(up));
            const float force = std::max(0.0f, weightShare + wheel.spring() * (compression - wheel.targetPosition() * travel) +
                                                   wheel.damper() * closing);
            hit.force = force;
            hit.forwardDir = forward;
            hit.sidewaysDir = right;
            hit.forwardSlip = s.angularVelocity * r - v.dot(c.forward);
            hit.sidewaysSlip = v.dot(c.right);
            const WheelFrictionCurve& fc = wheel.forwardFriction();
            const WheelFrictionCurve& sc = wheel.sidewaysFriction();
            c.forwardLimit = evaluate(fc, hit.forwardSlip) * fc.stiffness * force * step;
            c.sidewaysLimit = evaluate(sc, hit.sidewaysSlip) * sc.stiffness * force * step;
            if (rec.dynamic) body.applyImpulse(toBt(up) * (force * step), c.offset);
        } else {
            s.extension = travel;
        }
        wheel.setGroundHit(c.grounded, hit);
        s.hubPosition = attach - up * s.extension;
        s.rotation = frame;
        s.posed = true;
        contacts.push_back(c);
    }

    if (rec.dynamic && driven) body.activate(true);
    if (rec.dynamic && body.isActive()) {
        // Solve against the velocity the step will have after gravity, then leave gravity to the step.
        body.setLinearVelocity(body.getLinearVelocity() + gravity * step);
        solve(body, contacts);
        body.setLinearVelocity(body.getLinearVelocity() - gravity * step);
    } else {
        for (Contact& c : contacts) {  // nothing to push: the brakes still hold the wheels
            WheelCollider::State& s = c.wheel->state();
            s.angularVelocity += accumulate(c.brakeImpulse, -s.angularVelocity * c.inertia, c.brakeLimit) / c.inertia;
        }
    }
    for (const Contact& c : contacts) {
        WheelCollider::State& s = c.wheel->state();
        s.spinDegrees = std::fmod(s.spinDegrees + s.angularVelocity * step * mathf::kRad2Deg, 360.0f);
        if (s.spinDegrees < 0) s.spinDegrees += 360;
    }
}

}  // namespace eng::detail
