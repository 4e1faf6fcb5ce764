/*
 * Keeps a wheel's settings and driver inputs valid and turns its simulated state into readings.
 * Size, mass and suspension setters store the raw value and then run clampSettings, friction
 * setters refuse a whole curve if a number in it is not finite, and torque and steering go through
 * setInput, which wakes the body. The rpm, ground hit and pose getters simulate nothing: they read
 * state_ and the hit as the last physics step left them.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng {
namespace {

constexpr float kMinimumSize = 1e-3f;

// Values below `least` (and NaN) become `least`, with a warning naming the wheel's object and setting.
float atLeast(float value, float least, const WheelCollider& wheel, const char* what) {
    if (value >= least) return value;
    log::warning("WheelCollider on \"" + wheel.gameObject().name() + "\": " + what + " " + std::to_string(value) +
                 " is too small; clamped to " + std::to_string(least));
    return least;
}

bool usableCurve(const WheelFrictionCurve& c) {
    // One bad number refuses the whole curve, so the wheel keeps its previous curve and not a mix
    // of both.
    for (float v : {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness})
        if (!detail::finiteOrWarn(v, "wheel friction curve value")) return false;
    return true;
}

}  // namespace

float evaluate(const WheelFrictionCurve& curve, float slip) {
    const float s = std::fabs(slip);
    if (s <= curve.extremumSlip) return curve.extremumValue;
    if (s >= curve.asymptoteSlip) return curve.asymptoteValue;
    // The returns above leave only slips strictly between the two limits, so the divisor is
    // positive even when a curve has its limits equal or swapped. With the default forward curve,
    // slip 0.6 gives t = 0.5, the smoothstep weight is also 0.5, and the value is 0.75.
    const float t = (s - curve.extremumSlip) / (curve.asymptoteSlip - curve.extremumSlip);
    return mathf::lerpUnclamped(curve.extremumValue, curve.asymptoteValue, t * t * (3 - 2 * t));
}

void WheelCollider::clampSettings() {
    radius_ = atLeast(radius_, kMinimumSize, *this, "radius");
    mass_ = atLeast(mass_, kMinimumSize, *this, "mass");
    if (!(suspensionDistance_ >= 0)) suspensionDistance_ = atLeast(suspensionDistance_, 0, *this, "suspension distance");
    if (!(spring_ >= 0)) spring_ = atLeast(spring_, 0, *this, "spring");
    if (!(damper_ >= 0)) damper_ = atLeast(damper_, 0, *this, "damper");
    // A NaN or infinite target falls back to mid travel; a finite one is limited, so 1.4 becomes
    // 1.
    targetPosition_ = mathf::isFinite(targetPosition_) ? mathf::clamp01(targetPosition_) : 0.5f;
}

void WheelCollider::setRadius(float radius) {
    radius_ = radius;
    clampSettings();
}

void WheelCollider::setMass(float mass) {
    mass_ = mass;
    clampSettings();
}

void WheelCollider::setSuspensionDistance(float metres) {
    suspensionDistance_ = metres;
    clampSettings();
}

void WheelCollider::setSpring(float newtonsPerMetre) {
    spring_ = newtonsPerMetre;
    clampSettings();
}

void WheelCollider::setDamper(float newtonSecondsPerMetre) {
    damper_ = newtonSecondsPerMetre;
    clampSettings();
}

void WheelCollider::setTargetPosition(float fraction) {
    targetPosition_ = fraction;
    clampSettings();
}

void WheelCollider::setForwardFriction(const WheelFrictionCurve& curve) {
    if (usableCurve(curve)) forwardFriction_ = curve;
}

void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& curve) {
    if (usableCurve(curve)) sidewaysFriction_ = curve;
}

// A sleeping body must notice a released brake or a turned wheel.
void WheelCollider::setInput(float& setting, float value, const char* what) {
    // An unchanged value returns before the wake-up, so setting the same torque every frame does
    // not keep a resting body awake.
    if (!detail::finiteOrWarn(value, what) || value == setting) return;
    setting = value;
    if (Rigidbody* body = attachedRigidbody()) body->wakeUp();
}

void WheelCollider::setMotorTorque(float newtonMetres) { setInput(motorTorque_, newtonMetres, "motor torque"); }

void WheelCollider::setBrakeTorque(float newtonMetres) {
    // NaN fails the comparison as negative values do and becomes 0, which releases the brake.
    setInput(brakeTorque_, newtonMetres > 0 ? newtonMetres : 0, "brake torque");
}

void WheelCollider::setSteerAngle(float degrees) { setInput(steerAngle_, degrees, "steer angle"); }

// Radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return state_.angularVelocity * 60 / (2 * mathf::kPi); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    // Until a step has posed the wheel, show it at full droop, steered but without spin.
    if (!state_.posed) {
        const Transform& t = transform();
        position = t.transformPoint(center()) - t.up() * suspensionDistance_;
        rotation = t.rotation() * angleAxis(steerAngle_, Vec3::up());
        return;
    }
    position = state_.hubPosition;
    // The stored rotation already contains the steering, so only spin is added, multiplied on the
    // right to turn about the wheel's own axle.
    rotation = state_.rotation * angleAxis(state_.spinDegrees, Vec3::right());
}

}  // namespace eng
