/*
 * Keeps joint settings and passes them to the physics world's constraints. Setters check their
 * input, store it and end in changed(), which adds the joint again with its new settings. Those
 * that alter the connected body, the anchor or an axis go through reframed(), which also drops the
 * stored frames. Enabling adds the joint and disabling removes it.
 */
#include "platform/physics/joint.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng {
namespace {

PhysicsWorld* physicsOf(const Component& c) { return PhysicsWorld::of(c.gameObject().world()); }

// Limits and forces are sizes: negative or non-finite ones are refused with a warning.
bool usableAmount(float value, const char* what) {
    if (!detail::finiteOrWarn(value, what)) return false;
    // Zero is a valid amount and passes.
    if (value >= 0) return true;
    log::warning(std::string("Physics: ") + what + " is negative; ignored");
    return false;
}

bool usableAxis(const Vec3& axis, const char* what) {
    if (!detail::finiteOrWarn(axis, what)) return false;
    // Only the direction's existence is tested; the axis is stored with the length it was given,
    // so {0, 0, 2} stays as it is.
    if (sqrLength(axis) > 0) return true;
    log::warning(std::string("Physics: ") + what + " is zero; ignored");
    return false;
}

}  // namespace

void Joint::changed() {
    // On a disabled or inactive joint the setters only store their value; onEnable comes through
    // here later and applies everything at once. Setters also call this for a joint that was added
    // before, so addJoint has to cope with repeats.
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    if (PhysicsWorld* p = physicsOf(*this)) detail::addJoint(p->state(), *this);
}

void Joint::reframed() {
    // The frames must go before changed() runs, or the joint would be added again with frames from
    // the old anchor or axes.
    frames_.reset();
    changed();
}

void Joint::onEnable() { changed(); }

void Joint::onDisable() {
    if (PhysicsWorld* p = physicsOf(*this)) detail::removeJoint(p->state(), *this);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    reframed();
}

void Joint::setAnchor(const Vec3& localPoint) {
    if (!detail::finiteOrWarn(localPoint, "joint anchor")) return;
    anchor_ = localPoint;
    reframed();
}

void Joint::setAxis(const Vec3& localAxis) {
    if (!usableAxis(localAxis, "joint axis")) return;
    axis_ = localAxis;
    reframed();
}

void Joint::setBreakForce(float force) {
    if (!usableAmount(force, "joint break force")) return;
    breakForce_ = force;
    changed();
}

void Joint::setBreakTorque(float torque) {
    if (!usableAmount(torque, "joint break torque")) return;
    breakTorque_ = torque;
    changed();
}

void Joint::setEnableCollision(bool enable) {
    enableCollision_ = enable;
    changed();
}

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    changed();
}

void HingeJoint::setLimits(const JointLimits& limits) {
    // One bad limit refuses the pair, so the old minimum and maximum stay together. Negative
    // angles are allowed.
    if (!detail::finiteOrWarn(limits.min, "hinge limit") || !detail::finiteOrWarn(limits.max, "hinge limit")) return;
    limits_ = limits;
    changed();
}

void HingeJoint::setUseMotor(bool use) {
    useMotor_ = use;
    changed();
}

void HingeJoint::setMotor(const JointMotor& motor) {
    // The velocity may be negative, which turns the hinge the other way; the force is a size and
    // may not.
    if (!detail::finiteOrWarn(motor.targetVelocity, "hinge motor velocity") ||
        !usableAmount(motor.force, "hinge motor force"))
        return;
    motor_ = motor;
    changed();
}

void HingeJoint::setUseSpring(bool use) {
    useSpring_ = use;
    changed();
}

void HingeJoint::setSpring(const JointSpring& spring) {
    if (!usableAmount(spring.spring, "hinge spring") || !usableAmount(spring.damper, "hinge damper") ||
        !detail::finiteOrWarn(spring.targetPosition, "hinge spring target"))
        return;
    spring_ = spring;
    changed();
}

float HingeJoint::angle() const {
    const PhysicsWorld* p = physicsOf(*this);
    const detail::JointRecord* j = p ? detail::jointRecordOf(p->state(), *this) : nullptr;
    // Zero also stands for a joint that has no constraint at the moment, so callers cannot tell
    // that from a hinge at zero degrees.
    if (!j) return 0;
    // getAngle returns a value cached in the constraint; this refreshes it from the bodies'
    // current transforms. The result is in radians, so 1.5708 is returned as 90.
    j->constraint->calculateTransforms();
    return j->constraint->getAngle(0) * mathf::kRad2Deg;
}

void CharacterJoint::setSwingAxis(const Vec3& localAxis) {
    if (!usableAxis(localAxis, "joint swing axis")) return;
    swingAxis_ = localAxis;
    reframed();
}

void CharacterJoint::setTwistLimits(const JointLimits& limits) {
    if (!detail::finiteOrWarn(limits.min, "twist limit") || !detail::finiteOrWarn(limits.max, "twist limit")) return;
    twistLimits_ = limits;
    changed();
}

void CharacterJoint::setSwing1Limit(float degrees) {
    if (!usableAmount(degrees, "swing limit")) return;
    // Larger values are lowered without a warning: 120 is stored as 89.
    swing1Limit_ = std::min(degrees, 89.0f);  // the middle axis of the constraint cannot pass 90 degrees
    changed();
}

void CharacterJoint::setSwing2Limit(float degrees) {
    if (!usableAmount(degrees, "swing limit")) return;
    // This axis has no such cap, so 120 stays 120.
    swing2Limit_ = degrees;
    changed();
}

}  // namespace eng
