#pragma once
// Joints between two bodies (or a body and the world): FixedJoint welds, HingeJoint turns about one axis
// (limits, spring, motor), CharacterJoint is the ragdoll joint of shoulders and hips (twist about its axis,
// swing about the two others, each limited). A joint sits on an object with a Rigidbody; its anchor and axis
// are in that object's local space; the connected body is held where it was when the joint was made.
// Limits are turns away from that first pose: rebuilding the joint (a body switched between kinematic and
// dynamic, a layer change) keeps it; changing the anchor, an axis or the connected body measures it anew.
// A joint whose force or torque exceeds its break limit in a step breaks for good (isBroken()).
#include <limits>
#include <optional>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

class Rigidbody;
void registerPhysicsTypes();

inline constexpr float kUnbreakable = std::numeric_limits<float>::max();

class Joint : public Component {
public:
    Rigidbody* connectedBody() const { return connectedBody_.get(); }  // null: held to the world
    void setConnectedBody(Rigidbody* body);
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& localPoint);
    const Vec3& axis() const { return axis_; }  // the hinge or twist axis
    void setAxis(const Vec3& localAxis);
    float breakForce() const { return breakForce_; }  // newtons
    void setBreakForce(float force);
    float breakTorque() const { return breakTorque_; }  // newton-metres
    void setBreakTorque(float torque);
    bool enableCollision() const { return enableCollision_; }  // whether the two bodies still collide
    void setEnableCollision(bool enable);
    bool isBroken() const { return broken_; }

    void onEnable() override;
    void onDisable() override;

    // Internal to the physics package.
    void setBroken() { broken_ = true; }
    // The joint frame as first built, in each body object's space (position and rotation, world units; for
    // a joint held to the world, in world space).
    struct Frames {
        Vec3 positionOnA, positionOnB;
        Quat rotationOnA, rotationOnB;
        bool heldToWorld = false;  // made without a connected body
    };
    const std::optional<Frames>& frames() const { return frames_; }
    void setFrames(const Frames& frames) { frames_ = frames; }

protected:
    void changed();   // rebuilt before the next step or query
    void reframed();  // the anchor, an axis or the connected body changed: frames measured again at the next build

private:
    friend void registerPhysicsTypes();
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{};
    Vec3 axis_{1, 0, 0};
    float breakForce_ = kUnbreakable;
    float breakTorque_ = kUnbreakable;
    bool enableCollision_ = false;
    bool broken_ = false;
    std::optional<Frames> frames_;
};

class FixedJoint : public Joint {};

struct JointLimits {
    float min = 0, max = 0;  // degrees
};
struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;           // the most torque it may use, newton-metres
};
struct JointSpring {
    float spring = 0;          // newton-metres per radian
    float damper = 0;          // newton-metre-seconds per radian
    float targetPosition = 0;  // degrees
};

class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void setLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& motor);
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool use);
    const JointSpring& spring() const { return spring_; }
    void setSpring(const JointSpring& spring);
    // The current turn about the axis from where it was made, degrees.
    float angle() const;

private:
    friend void registerPhysicsTypes();
    bool useLimits_ = false, useMotor_ = false, useSpring_ = false;
    JointLimits limits_;
    JointMotor motor_;
    JointSpring spring_;
};

class CharacterJoint : public Joint {
public:
    const Vec3& swingAxis() const { return swingAxis_; }  // local; the second swing axis is axis × swingAxis
    void setSwingAxis(const Vec3& localAxis);
    const JointLimits& twistLimits() const { return twistLimits_; }
    void setTwistLimits(const JointLimits& limits);
    float swing1Limit() const { return swing1Limit_; }  // degrees either way about swingAxis (below 90)
    void setSwing1Limit(float degrees);
    float swing2Limit() const { return swing2Limit_; }
    void setSwing2Limit(float degrees);

private:
    friend void registerPhysicsTypes();
    Vec3 swingAxis_{0, 1, 0};
    JointLimits twistLimits_{-20, 70};
    float swing1Limit_ = 40;
    float swing2Limit_ = 40;
};

}  // namespace eng
