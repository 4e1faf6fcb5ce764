#pragma once
// WheelCollider: a raycast wheel on its parent Rigidbody. Each physics step it casts a ray down its
// suspension, pushes the body up with the spring and damper, spins itself from motor and brake torque, and
// pushes the body along the ground with tyre forces taken from its friction curves. It is not a solid shape:
// queries and contacts never see it.
//
// Units: radius and suspension distance in metres, spring in N/m, damper in N·s/m, mass in kg, torques in
// N·m, steer angle in degrees (positive turns toward +X), rpm in turns per minute.
// Slip is a speed in m/s: forward slip is the tyre's surface speed minus the ground's speed along the wheel's
// forward axis (positive while spinning up, negative while braking); sideways slip is the ground's speed
// along the wheel's right axis. A curve value is a multiple of the wheel's load (the suspension force).
#include "platform/math/quat.h"
#include "platform/physics/collider.h"

namespace eng {

// The grip of a tyre against its slip: the tyre holds (cancels its slip within the step) with up to
// evaluate(curve, |slip|) × stiffness × load newtons.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;   // up to this slip the tyre holds with extremumValue
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;  // from extremumSlip to here the value blends smoothly to asymptoteValue
    float asymptoteValue = 0.5f; // and stays there beyond
    float stiffness = 1;         // multiplies the whole curve
};
// The curve's value at a slip (the sign of the slip is ignored), stiffness not included.
float evaluate(const WheelFrictionCurve& curve, float slip);
// The sideways default: tyres start sliding sideways sooner than they spin.
inline constexpr WheelFrictionCurve kDefaultSidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir, sidewaysDir;  // the tyre's axes on the ground
    float forwardSlip = 0;         // m/s, see above
    float sidewaysSlip = 0;        // m/s
    float force = 0;               // suspension force, newtons
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float mass() const { return mass_; }
    void setMass(float mass);
    float suspensionDistance() const { return suspensionDistance_; }  // travel from full droop to full bump
    void setSuspensionDistance(float metres);
    float spring() const { return spring_; }
    void setSpring(float newtonsPerMetre);
    float damper() const { return damper_; }
    void setDamper(float newtonSecondsPerMetre);
    // Where along the travel the wheel rests under its share of the body's weight: 0 full droop, 1 full bump.
    float targetPosition() const { return targetPosition_; }
    void setTargetPosition(float fraction);

    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(const WheelFrictionCurve& curve);

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float newtonMetres);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float newtonMetres);  // negative values count as zero
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees);

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // The contact of the last physics step; false (and `hit` cleared) when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Where the wheel model goes: the hub at the suspension's current length, turned by steering and spin.
    void getWorldPose(Vec3& position, Quat& rotation) const;

    // Internal to the physics package: the simulated state, written by the wheel step.
    struct State {
        float angularVelocity = 0;  // radians per second about the axle, positive rolling forward
        float spinDegrees = 0;
        float extension = 0;        // hub below the attach point, metres
        Vec3 hubPosition;           // hub in world space
        Quat rotation;              // the wheel's frame (steering included, spin not)
        bool posed = false;
    };
    State& state() { return state_; }
    const State& state() const { return state_; }
    void setGroundHit(bool grounded, const WheelHit& hit) {
        grounded_ = grounded;
        hit_ = hit;
    }

private:
    friend void registerPhysicsTypes();
    void clampSettings() override;
    void setInput(float& setting, float value, const char* what);

    float radius_ = 0.5f;
    float mass_ = 20;
    float suspensionDistance_ = 0.3f;
    float spring_ = 35000;
    float damper_ = 4500;
    float targetPosition_ = 0.5f;
    WheelFrictionCurve forwardFriction_{};
    WheelFrictionCurve sidewaysFriction_ = kDefaultSidewaysFriction;
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    State state_;
};

}  // namespace eng
