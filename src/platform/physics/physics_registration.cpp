/*
 * Describes the physics components, their settings records and their enums to the engine's type
 * registry, pairing a text name with each listed enumerator or data member. One function does it
 * all in a single pass, as a run of independent builder chains that share no local state. Enums
 * come first, and a record or base type is entered ahead of the entries that build on it. Member
 * pointers are template arguments, so the compiler checks that each member exists, while the text
 * names are plain strings it cannot check against them.
 */
#include "platform/physics/physics_registration.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/test_car_driver.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/type_info.h"

namespace eng {

// Being a free function, it can name a non-public member such as Rigidbody::mass_ only if the
// owning class grants it access, so a class added here with private fields must do the same.
void registerPhysicsTypes() {
    // The text and the enumerator are paired by hand. An enumerator added to CombineMode gets no
    // entry until a pair is written here, and the compiler does not report the omission.
    registerEnum<CombineMode>("CombineMode", {{"Average", CombineMode::Average},
                                              {"Minimum", CombineMode::Minimum},
                                              {"Multiply", CombineMode::Multiply},
                                              {"Maximum", CombineMode::Maximum}});
    registerEnum<RigidbodyInterpolation>("RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                                                    {"Interpolate", RigidbodyInterpolation::Interpolate}});
    registerEnum<CollisionDetectionMode>("CollisionDetectionMode",
                                         {{"Discrete", CollisionDetectionMode::Discrete},
                                          {"Continuous", CollisionDetectionMode::Continuous},
                                          {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                                          {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    // Goes after CombineMode, so that enum's names are already registered when the two combine
    // settings are described.
    registerRecord<PhysicMaterial>("PhysicMaterial")
        .field<&PhysicMaterial::dynamicFriction>("dynamicFriction")
        .field<&PhysicMaterial::staticFriction>("staticFriction")
        .field<&PhysicMaterial::bounciness>("bounciness")
        .field<&PhysicMaterial::frictionCombine>("frictionCombine")
        .field<&PhysicMaterial::bounceCombine>("bounceCombine");

    // Renaming a C++ member means changing only the pointer on its line; the quoted name can stay
    // as it is, so whatever looks the field up by text is unaffected.
    registerType<Rigidbody>("Rigidbody")
        .field<&Rigidbody::mass_>("mass")
        .field<&Rigidbody::drag_>("drag")
        .field<&Rigidbody::angularDrag_>("angularDrag")
        .field<&Rigidbody::useGravity_>("useGravity")
        .field<&Rigidbody::isKinematic_>("isKinematic")
        .field<&Rigidbody::maxAngularVelocity_>("maxAngularVelocity")
        .field<&Rigidbody::constraints_>("constraints")
        .field<&Rigidbody::interpolation_>("interpolation")
        .field<&Rigidbody::collisionDetectionMode_>("collisionDetectionMode");
    // Holds the settings common to the collider shapes. It precedes the entries that name it
    // through base<Collider>(), which therefore list only what they add: BoxCollider adds size and
    // does not repeat isTrigger, center or material.
    registerType<Collider>("Collider")
        .field<&Collider::isTrigger_>("isTrigger")
        .field<&Collider::center_>("center")
        .field<&Collider::material_>("material");
    registerType<BoxCollider>("BoxCollider").base<Collider>().field<&BoxCollider::size_>("size");
    registerType<SphereCollider>("SphereCollider").base<Collider>().field<&SphereCollider::radius_>("radius");
    registerType<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field<&CapsuleCollider::radius_>("radius")
        .field<&CapsuleCollider::height_>("height")
        .field<&CapsuleCollider::direction_>("direction");
    registerType<MeshCollider>("MeshCollider").base<Collider>().field<&MeshCollider::convex_>("convex");
    // Its base is Collider, not CapsuleCollider, so radius and height are its own members and must
    // be listed here even though the capsule entry has fields of the same names.
    registerType<CharacterController>("CharacterController")
        .base<Collider>()
        .field<&CharacterController::radius_>("radius")
        .field<&CharacterController::height_>("height")
        .field<&CharacterController::slopeLimit_>("slopeLimit")
        .field<&CharacterController::stepOffset_>("stepOffset")
        .field<&CharacterController::skinWidth_>("skinWidth");
    // The three joint records are entered before the joint types, keeping value structures ahead
    // of the components.
    registerRecord<JointLimits>("JointLimits").field<&JointLimits::min>("min").field<&JointLimits::max>("max");
    registerRecord<JointMotor>("JointMotor")
        .field<&JointMotor::targetVelocity>("targetVelocity")
        .field<&JointMotor::force>("force");
    registerRecord<JointSpring>("JointSpring")
        .field<&JointSpring::spring>("spring")
        .field<&JointSpring::damper>("damper")
        .field<&JointSpring::targetPosition>("targetPosition");
    // Parent entry for the fixed, hinge and character joints. A field added here belongs to the
    // shared part and should not be listed again in those three chains.
    registerType<Joint>("Joint")
        .field<&Joint::connectedBody_>("connectedBody")
        .field<&Joint::anchor_>("anchor")
        .field<&Joint::axis_>("axis")
        .field<&Joint::breakForce_>("breakForce")
        .field<&Joint::breakTorque_>("breakTorque")
        .field<&Joint::enableCollision_>("enableCollision");
    // Adds no fields of its own, yet still needs an entry so that the type has a name and its link
    // to Joint.
    registerType<FixedJoint>("FixedJoint").base<Joint>();
    registerType<HingeJoint>("HingeJoint")
        .base<Joint>()
        .field<&HingeJoint::useLimits_>("useLimits")
        .field<&HingeJoint::limits_>("limits")
        .field<&HingeJoint::useMotor_>("useMotor")
        .field<&HingeJoint::motor_>("motor")
        .field<&HingeJoint::useSpring_>("useSpring")
        .field<&HingeJoint::spring_>("spring");
    registerType<CharacterJoint>("CharacterJoint")
        .base<Joint>()
        .field<&CharacterJoint::swingAxis_>("swingAxis")
        .field<&CharacterJoint::twistLimits_>("twistLimits")
        .field<&CharacterJoint::swing1Limit_>("swing1Limit")
        .field<&CharacterJoint::swing2Limit_>("swing2Limit");
    registerRecord<WheelFrictionCurve>("WheelFrictionCurve")
        .field<&WheelFrictionCurve::extremumSlip>("extremumSlip")
        .field<&WheelFrictionCurve::extremumValue>("extremumValue")
        .field<&WheelFrictionCurve::asymptoteSlip>("asymptoteSlip")
        .field<&WheelFrictionCurve::asymptoteValue>("asymptoteValue")
        .field<&WheelFrictionCurve::stiffness>("stiffness");
    // Spring, damper and targetPosition are listed as separate members of the wheel, unlike
    // HingeJoint, which exposes one spring_ member under a single name.
    registerType<WheelCollider>("WheelCollider")
        .base<Collider>()
        .field<&WheelCollider::radius_>("radius")
        .field<&WheelCollider::mass_>("mass")
        .field<&WheelCollider::suspensionDistance_>("suspensionDistance")
        .field<&WheelCollider::spring_>("spring")
        .field<&WheelCollider::damper_>("damper")
        .field<&WheelCollider::targetPosition_>("targetPosition")
        .field<&WheelCollider::forwardFriction_>("forwardFriction")
        .field<&WheelCollider::sidewaysFriction_>("sidewaysFriction");
    // Names no base and lists members declared directly on the driver, so it depends on none of
    // the entries above.
    registerType<TestCarDriver>("TestCarDriver")
        .field<&TestCarDriver::motorTorque>("motorTorque")
        .field<&TestCarDriver::brakeTorque>("brakeTorque")
        .field<&TestCarDriver::maxSteerAngle>("maxSteerAngle");
}

}  // namespace eng
