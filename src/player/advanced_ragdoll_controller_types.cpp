/*
 * Makes the ragdoll's state enum, bone record and controller known to the engine's type registry.
 * Each entry pairs a string with an enum value or member pointer, so a renamed C++ member breaks
 * the build here, while its string can stay unchanged.
 */
#include "player/advanced_ragdoll_controller_types.h"

#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/third_person_controller.h"

namespace game {

void registerRagdollTypes() {
    // Registered ahead of the controller, whose State field has this type.
    eng::registerEnum<RagdollState>("RagdollState", {{"Animated", RagdollState::Animated},
                                                     {"WaitStablePosition", RagdollState::WaitStablePosition},
                                                     {"Ragdolled", RagdollState::Ragdolled},
                                                     {"BlendToAnim", RagdollState::BlendToAnim}});
    // The element type of the controller's bones list: a bone reference with its stored local
    // pose.
    eng::registerRecord<BoneTransformInfo>("BoneTransformInfo")
        .field<&BoneTransformInfo::Transform>("Transform")
        .field<&BoneTransformInfo::StoredPosition>("StoredPosition")
        .field<&BoneTransformInfo::StoredRotation>("StoredRotation");

    using T = AdvancedRagdollController;
    // Private working state such as ready_ and limpStepped_ is left out; start derives ready_ and
    // the belly mask anew. The methods listed all take no arguments, and
    // "SetWaitStablePositionInvoked" is also the exact string the controller passes to invoke for
    // its get-up timer.
    eng::registerType<T>("AdvancedRagdollController")
        .field<&T::player>("player")
        .field<&T::animator>("animator")
        .field<&T::rigidBody>("rigidBody")
        .field<&T::RagdollEnabled>("RagdollEnabled")
        .field<&T::State>("State")
        .field<&T::GetUpFromBelly>("GetUpFromBelly")
        .field<&T::AllBones>("AllBones")
        .field<&T::RagdollBones>("RagdollBones")
        .field<&T::Hips>("Hips")
        .field<&T::HipsParent>("HipsParent")
        .field<&T::Head>("Head")
        .field<&T::HipsRigidbody>("HipsRigidbody")
        .field<&T::bones>("bones")
        .field<&T::BlendAmount>("BlendAmount")
        .field<&T::TimeToGetUp>("TimeToGetUp")
        .field<&T::BlendSpeed>("BlendSpeed")
        .field<&T::RagdollDrag>("RagdollDrag")
        .field<&T::RagdollWhenPressKeyG>("RagdollWhenPressKeyG")
        .field<&T::ViewHumanBodyBones>("ViewHumanBodyBones")
        .field<&T::ViewBodyPhysics>("ViewBodyPhysics")
        .field<&T::ViewBodyDirection>("ViewBodyDirection")
        .method<&T::StartAdvancedRagdollController>("StartAdvancedRagdollController")
        .method<&T::RagdollStatesController>("RagdollStatesController")
        .method<&T::BlendRagdollToAnimator>("BlendRagdollToAnimator")
        .method<&T::GetUp>("GetUp")
        .method<&T::SetTransformRotationToBodyDirection>("SetTransformRotationToBodyDirection")
        .method<&T::SetWaitStablePositionInvoked>("SetWaitStablePositionInvoked");
}

}  // namespace game
