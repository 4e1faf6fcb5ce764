#pragma once
// AdvancedRagdollController: turns the player's humanoid into a physics ragdoll and back. The bones below
// the hips carry kinematic bodies joined by character joints; while the character is animated they follow
// the skeleton. Going limp makes them dynamic (with the body's velocity), switches the animator off and
// cuts the hips loose so the skeleton falls as one jointed body; the character's root follows the hips.
// Once the limp body has come to rest and TimeToGetUp has passed, the hips are re-attached, the get-up
// clip matching the side the body lies on plays, and the skeleton blends from the ragdoll pose into it.
//
// The player writes State (death, "RagdollZone") and TimeToGetUp (death); debug key G can ragdoll too.
#include <cstdint>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Rigidbody;
class Transform;
}  // namespace eng

namespace game {

class ThirdPersonController;

enum class RagdollState { Animated = 0, WaitStablePosition = 1, Ragdolled = 2, BlendToAnim = 3 };

// One bone of the skeleton and the local pose it had when the get-up began.
struct BoneTransformInfo {
    eng::Ref<eng::GameObject> Transform;
    eng::Vec3 StoredPosition;
    eng::Quat StoredRotation;
};

class AdvancedRagdollController : public eng::Component {
public:
    eng::Ref<ThirdPersonController> player;  // on the same object
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Rigidbody> rigidBody;  // the character's main body, the one with the capsule
    bool RagdollEnabled = false;         // the ragdoll is physical
    RagdollState State = RagdollState::Animated;
    bool GetUpFromBelly = false;  // the body lies face down (recomputed every frame)
    std::vector<eng::Ref<eng::GameObject>> AllBones;      // the hips and every object below it
    std::vector<eng::Ref<eng::Rigidbody>> RagdollBones;   // every body on the hips and below
    eng::Ref<eng::GameObject> Hips;
    eng::Ref<eng::GameObject> HipsParent;
    eng::Ref<eng::GameObject> Head;
    eng::Ref<eng::Rigidbody> HipsRigidbody;
    std::vector<BoneTransformInfo> bones;  // one per AllBones entry
    float BlendAmount = 0;    // weight of the stored ragdoll pose while blending, 1 -> 0
    float TimeToGetUp = 3;    // seconds after the body comes to rest
    float BlendSpeed = 2;     // per second: the blend lasts 1 / BlendSpeed seconds
    float RagdollDrag = 0.5f; // angular drag of the limp bodies
    bool RagdollWhenPressKeyG = false;
    bool ViewHumanBodyBones = false;  // editor display switches, no effect in play
    bool ViewBodyPhysics = false;
    bool ViewBodyDirection = false;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void StartAdvancedRagdollController();
    void RagdollStatesController();
    // After all per-frame updates: the animator has posed the skeleton, the stored pose is mixed back in.
    void BlendRagdollToAnimator();
    void SetActiveRagdoll(bool Enabled, bool Inertia);
    void GetUp();
    void SetTransformRotationToBodyDirection();
    eng::Vec3 BodyDirection() const;  // horizontal facing of the lying body, zero when upright
    void SetWaitStablePositionInvoked();

private:
    void collectBones(eng::GameObject& bone);
    void followLimpBody();
    void storeLyingPose();
    eng::Transform* hipsParent() const;
    bool hipsDetached() const;
    eng::CapsuleCollider* capsule() const;

    bool ready_ = false;          // set-up found everything it needs
    uint32_t bellyGroundMask_ = 0;  // what a face-down body lies on: "Default", "Terrain", "Walls"
    bool limpStepped_ = false;    // a physics step has moved the limp bodies since they went limp
    bool getUpWithoutClip_ = false;  // the animator has no get-up state: movement returns after the blend
};

}  // namespace game
