/*
 * Holds a body's settings and passes game code's requests to the physics world. Settings that
 * shape the Bullet body mark the object dirty for a rebuild, while velocities and sleep state go
 * straight to the live body. Forces and moves collect in pending_ until a physics step takes them.
 * physObject_ is null while no body is built, so getters fall back to stored values or the
 * transform.
 */
#include "platform/physics/rigidbody.h"

#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace eng {
namespace {

constexpr float kMinimumMass = 1e-3f;

// Null when the world has no physics, so callers must test the result.
PhysicsWorld* physicsOf(const Component& c) { return PhysicsWorld::of(c.gameObject().world()); }

// Gathers a force-like quantity into the bucket of its mode.
void gather(const Vec3& amount, ForceMode mode, Vec3& force, Vec3& acceleration, Vec3& impulse, Vec3& velocityChange) {
    switch (mode) {
        case ForceMode::Force: force += amount; break;
        case ForceMode::Acceleration: acceleration += amount; break;
        case ForceMode::Impulse: impulse += amount; break;
        case ForceMode::VelocityChange: velocityChange += amount; break;
    }
}

}  // namespace

void Rigidbody::changed() {
    if (PhysicsWorld* p = physicsOf(*this)) p->markDirty(gameObject());
}

void Rigidbody::clampSettings() {
    if (!(mass_ >= kMinimumMass)) {  // also catches NaN
        log::warning("Rigidbody on \"" + gameObject().name() + "\": mass " + std::to_string(mass_) +
                     " is too small; clamped to " + std::to_string(kMinimumMass));
        mass_ = kMinimumMass;
    }
    // The negated comparison also turns NaN into 0, which a plain drag_ < 0 would let through.
    if (!(drag_ >= 0)) drag_ = 0;
    if (!(angularDrag_ >= 0)) angularDrag_ = 0;
    if (!(maxAngularVelocity_ >= 0)) maxAngularVelocity_ = 0;
}

// Unlike the drag setters, this stores the value first and then repairs it: setMass(0) logs a
// warning and leaves 0.001, not the previous mass.
void Rigidbody::setMass(float mass) {
    mass_ = mass;
    clampSettings();
    changed();
}

void Rigidbody::setDrag(float drag) {
    if (detail::finiteOrWarn(drag, "drag")) drag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::setAngularDrag(float drag) {
    if (detail::finiteOrWarn(drag, "angular drag")) angularDrag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    // Bullet does not move a sleeping body, so without this one at rest in mid-air would stay
    // there after gravity is switched on.
    wakeUp();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Returning early spares an unchanged body the rebuild.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    changed();
}

Vec3 Rigidbody::centerOfMass() const {
    if (hasCenterOfMass_ || !physObject_) return centerOfMass_;
    const Transform& t = transform();
    // The offset runs from the object's position along its rotated axes, so it is turned into a
    // world point first and then mapped to local space.
    return t.inverseTransformPoint(t.position() + t.rotation() * physObject_->offset);
}

void Rigidbody::setCenterOfMass(const Vec3& localPoint) {
    if (!detail::finiteOrWarn(localPoint, "centre of mass")) return;
    centerOfMass_ = localPoint;
    hasCenterOfMass_ = true;
    changed();
}

void Rigidbody::resetCenterOfMass() {
    hasCenterOfMass_ = false;
    changed();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    if (detail::finiteOrWarn(radiansPerSecond, "maximum angular velocity"))
        maxAngularVelocity_ = radiansPerSecond < 0 ? 0 : radiansPerSecond;
}

void Rigidbody::setConstraints(uint32_t rigidbodyConstraints) {
    // Drops bits outside kFreezeAll.
    constraints_ = static_cast<int>(rigidbodyConstraints & kFreezeAll);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr) return detail::fromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!detail::finiteOrWarn(v, "velocity")) return;
    // Stored even when there is no live body or it is kinematic; velocity() returns this copy
    // until a Bullet body exists.
    velocity_ = v;
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr; b && !isKinematic_) {
        b->setLinearVelocity(detail::toBt(v));
        // A sleeping body would not act on the new velocity until something else woke it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr) return detail::fromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!detail::finiteOrWarn(w, "angular velocity")) return;
    // Limits the length of the vector: at the default maximum of 7, a spin of 14 about y becomes 7
    // about y.
    angularVelocity_ = clampMagnitude(w, maxAngularVelocity_);
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr; b && !isKinematic_) {
        b->setAngularVelocity(detail::toBt(angularVelocity_));
        b->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    if (!physObject_) return transform().position();
    const btTransform& tr = physObject_->bullet->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off to reach the
    // object's position. Unrotated, an origin at y 5 with an offset of 1 along y gives y 4.
    return detail::fromBt(tr.getOrigin()) - detail::fromBt(tr.getRotation()) * physObject_->offset;
}

Quat Rigidbody::rotation() const {
    if (!physObject_) return transform().rotation();
    return detail::fromBt(physObject_->bullet->getWorldTransform().getRotation());
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!detail::finiteOrWarn(force, "force")) return;
    // Calls between steps add up within their mode's bucket; a sum in one mode leaves the others
    // alone.
    gather(force, mode, pending_.force, pending_.acceleration, pending_.impulse, pending_.velocityChange);
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    // Uses the simulated rotation, since the transform may show an interpolated one.
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!detail::finiteOrWarn(torque, "torque")) return;
    gather(torque, mode, pending_.torque, pending_.angularAcceleration, pending_.angularImpulse,
           pending_.angularVelocityChange);
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Both inputs are checked before anything is queued, so a bad point cannot leave a force
    // without its torque.
    if (!detail::finiteOrWarn(force, "force") || !detail::finiteOrWarn(worldPoint, "force position")) return;
    const Vec3 com = physObject_ ? detail::fromBt(physObject_->bullet->getWorldTransform().getOrigin()) : position();
    addForce(force, mode);
    // The lever arm runs from the centre of mass: a force of 10 along z, applied 2 along x from
    // it, adds a torque of -20 about y. With no body built, the object's position serves as the
    // centre.
    addTorque(cross(worldPoint - com, force), mode);
}

void Rigidbody::movePosition(const Vec3& position) {
    if (!detail::finiteOrWarn(position, "move position")) return;
    // A later call before the step replaces this target, where forces would add up. Position and
    // rotation have separate flags, so either can be moved alone.
    pending_.position = position;
    pending_.hasPosition = true;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    // A zero quaternion has no direction to normalise, so it is refused along with non-finite
    // ones.
    if (!isFinite(rotation) || isZero(rotation)) {
        log::warning("Physics: move rotation is not a usable rotation; ignored");
        return;
    }
    pending_.rotation = normalize(rotation);
    pending_.hasRotation = true;
}

void Rigidbody::teleport(const Vec3& position) { teleport(position, transform().rotation()); }

void Rigidbody::teleport(const Vec3& position, const Quat& rotation) {
    if (!detail::finiteOrWarn(position, "teleport position")) return;
    if (!isFinite(rotation) || isZero(rotation)) {
        log::warning("Physics: teleport rotation is not a usable rotation; ignored");
        return;
    }
    transform().setPositionAndRotation(position, normalize(rotation));
    // Set after the checks, so a refused teleport does not mark the next ordinary pose as a jump.
    pending_.teleported = true;
}

void Rigidbody::sleep() {
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr; b && !isKinematic_) {
        // Clearing the velocities keeps the body from resuming its old motion when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = physObject_ ? physObject_->rigid() : nullptr;
    // An object without a live rigid body counts as awake.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::onEnable() { changed(); }

void Rigidbody::onDisable() {
    if (PhysicsWorld* p = physicsOf(*this)) p->componentLeaving(*this);
}

// Brings fields written without the setters back within the same limits.
void Rigidbody::onValidate() {
    clampSettings();
    setConstraints(static_cast<uint32_t>(constraints_));
}

}  // namespace eng
