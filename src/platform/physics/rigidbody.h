#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) a simulated body. Dynamic bodies are
// moved by the physics world and write their pose back to the transform; kinematic ones follow their
// transform (or movePosition/moveRotation) and push dynamic bodies without being pushed.
// Bad numbers (NaN, infinity) are refused with a warning and never reach the simulation.
#include <cstdint>

#include "platform/math/quat.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

namespace eng {

void registerPhysicsTypes();
namespace detail {
struct PhysObject;
}

class Rigidbody : public Component {
public:
    // Forces, torques and moves waiting for the next physics step.
    struct Pending {
        Vec3 force, torque;  // newtons, newton-metres
        Vec3 acceleration, angularAcceleration;
        Vec3 impulse, angularImpulse;
        Vec3 velocityChange, angularVelocityChange;
        bool hasPosition = false, hasRotation = false;
        bool teleported = false;  // the next pose written is a jump, not a move
        Vec3 position;
        Quat rotation;
    };

    float mass() const { return mass_; }
    void setMass(float mass);  // kilograms; zero or negative values are clamped with a warning
    float drag() const { return drag_; }
    void setDrag(float drag);  // per second: the speed shrinks by 1 / (1 + drag * step) each step
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    // Centre of mass in the object's local space; by default the volume-weighted centre of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& localPoint);
    void resetCenterOfMass();
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    uint32_t constraints() const { return static_cast<uint32_t>(constraints_); }
    void setConstraints(uint32_t rigidbodyConstraints);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode) { collisionDetectionMode_ = mode; }
    bool isContinuous() const { return collisionDetectionMode_ != CollisionDetectionMode::Discrete; }
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // world axes, radians per second
    void setAngularVelocity(const Vec3& w);
    // The simulated pose (the transform may show an interpolated one).
    Vec3 position() const;
    Quat rotation() const;

    // Forces are gathered and applied at the next physics step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // Moves the body to the pose at the next step: kinematic bodies sweep there (pushing what is in the
    // way), dynamic ones are placed there keeping their velocity.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);
    // Puts the body (and its transform) there at once. Unlike a written transform or a move, a continuous
    // body is not swept along the way.
    void teleport(const Vec3& position);
    void teleport(const Vec3& position, const Quat& rotation);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onValidate() override;

    // Internal to the physics package.
    detail::PhysObject* physObject() const { return physObject_; }
    void setPhysObject(detail::PhysObject* object) { physObject_ = object; }
    Pending& pending() { return pending_; }
    bool hasCenterOfMass() const { return hasCenterOfMass_; }

private:
    friend void registerPhysicsTypes();
    void changed();
    void clampSettings();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 centerOfMass_{};
    bool hasCenterOfMass_ = false;
    float maxAngularVelocity_ = 7;
    int constraints_ = kFreezeNone;  // RigidbodyConstraints bits (an int so settings files can hold it)
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    detail::PhysObject* physObject_ = nullptr;
    Pending pending_;
    Vec3 velocity_, angularVelocity_;  // kept here while the body is not built
};

}  // namespace eng
