#include "platform/physics/physics_registration.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/type_info.h"

namespace eng {

void registerPhysicsTypes() {
    registerEnum<CombineMode>("CombineMode", {{"Average", CombineMode::Average},
                                              {"Minimum", CombineMode::Minimum},
                                              {"Multiply", CombineMode::Multiply},
                                              {"Maximum", CombineMode::Maximum}});
    registerEnum<RigidbodyInterpolation>("RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                                                    {"Interpolate", RigidbodyInterpolation::Interpolate}});
    registerRecord<PhysicMaterial>("PhysicMaterial")
        .field<&PhysicMaterial::dynamicFriction>("dynamicFriction")
        .field<&PhysicMaterial::staticFriction>("staticFriction")
        .field<&PhysicMaterial::bounciness>("bounciness")
        .field<&PhysicMaterial::frictionCombine>("frictionCombine")
        .field<&PhysicMaterial::bounceCombine>("bounceCombine");

    registerType<Rigidbody>("Rigidbody")
        .field<&Rigidbody::mass_>("mass")
        .field<&Rigidbody::drag_>("drag")
        .field<&Rigidbody::angularDrag_>("angularDrag")
        .field<&Rigidbody::useGravity_>("useGravity")
        .field<&Rigidbody::isKinematic_>("isKinematic")
        .field<&Rigidbody::maxAngularVelocity_>("maxAngularVelocity")
        .field<&Rigidbody::constraints_>("constraints")
        .field<&Rigidbody::interpolation_>("interpolation");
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
    registerType<CharacterController>("CharacterController")
        .base<Collider>()
        .field<&CharacterController::radius_>("radius")
        .field<&CharacterController::height_>("height")
        .field<&CharacterController::slopeLimit_>("slopeLimit")
        .field<&CharacterController::stepOffset_>("stepOffset")
        .field<&CharacterController::skinWidth_>("skinWidth");
}

}  // namespace eng
