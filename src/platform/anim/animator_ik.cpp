// Animator: the IK pass of a layer. Goals start at the animated pose with no weight; the owner's
// onAnimatorIK(layer) sets what it wants, then the body is placed, the look-at turns spine and head, and
// each weighted limb is solved by two-bone IK.
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/anim/two_bone_ik.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"

namespace eng {

namespace {
// Bends bones that writePose has already placed so that hands, feet and gaze meet targets chosen
// by the object's components. runIK fills goals_ from the current bones, lets the handlers change
// them through the setters, then calls solveIK, which pairs each goal with the kLimbs entry of the
// same index. The goal and look setters only store checked or clamped values, while
// setBodyPosition moves the hips at once. Each pass overwrites goals_, so a goal set before the
// callback is lost.
struct Limb {
    HumanBone upper, middle, end;
};
// Indexed by AvatarIKGoal (and the matching AvatarIKHint).
constexpr Limb kLimbs[4] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
};
constexpr HumanBone kLookBody[] = {HumanBone::Spine, HumanBone::Chest, HumanBone::UpperChest};

size_t index(AvatarIKGoal g) { return static_cast<size_t>(g); }
// Goal and hint enums share one goals_ entry: RightKnee is 1, like RightFoot. Reordering either
// enum or kLimbs alone would pair a hint with the wrong limb.
size_t index(AvatarIKHint h) { return static_cast<size_t>(h); }

// Turns `bone` by `share` of the turn that points the head's forward at `direction`.
void turnShare(Transform& bone, const Transform& head, Vec3 direction, float share) {
    // Measured from the head's forward as it is now, so each call takes its share of the turn
    // still left after earlier calls. Multiplying on the left applies the turn in world axes.
    const Quat turn = fromToRotation(head.forward(), direction);
    bone.setRotation(slerp(Quat::identity(), turn, share) * bone.rotation());
}
}  // namespace

void Animator::runIK(int layer) {
    for (size_t g = 0; g < goals_.size(); ++g) {
        IKGoal& goal = goals_[g];
        const Limb& limb = kLimbs[g];
        Transform* upper = bone(limb.upper);
        Transform* middle = bone(limb.middle);
        Transform* end = bone(limb.end);
        // Cleared before the bone test, so a limb without an end bone keeps zero weights rather
        // than the last pass's goal.
        goal = {};
        if (!end) continue;
        goal.position = end->position();
        goal.rotation = end->rotation();
        goal.hint = upper && middle ? currentBendHint(*upper, *middle, *end) : middle ? middle->position() : Vec3{};
    }
    // The weight alone is enough to switch the look off; the position, shares and clamp of an
    // earlier pass stay stored.
    lookWeight_ = 0;
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if ((c.type().callbacks & kCbAnimatorIK) && !c.removed() && c.isActiveAndEnabled()) c.onAnimatorIK(layer);
    }
    solveIK();
}

void Animator::solveIK() {
    Transform* head = bone(HumanBone::Head);
    if (head && lookWeight_ > 0) {
        Vec3 direction = lookAtPosition_ - head->position();
        // The clamp bounds the look's angle from where the character faces.
        const Vec3 facing = transform().forward();
        // With clamp 0.5 the limit is 90 degrees: a target 120 degrees off is pulled back to 90 /
        // 120 = 0.75 of the way from facing to target.
        const float maxAngle = 180.0f * (1 - lookClamp_);
        const float off = angle(facing, direction);
        if (off > maxAngle && off > 0) direction = slerp(facing, normalize(direction), maxAngle / off);
        if (sqrLength(direction) > mathf::kEpsilon) {
            // The body share is divided among the spine bones that resolve, so a skeleton with two
            // of the three gives each one half.
            int bodyBones = 0;
            for (HumanBone b : kLookBody) bodyBones += bone(b) ? 1 : 0;
            for (HumanBone b : kLookBody)
                if (Transform* spineBone = bone(b))
                    turnShare(*spineBone, *head, direction, lookWeight_ * lookBody_ / static_cast<float>(bodyBones));
            turnShare(*head, *head, direction, lookWeight_ * lookHead_);
        }
    }
    for (size_t g = 0; g < goals_.size(); ++g) {
        const IKGoal& goal = goals_[g];
        const Limb& limb = kLimbs[g];
        Transform* upper = bone(limb.upper);
        Transform* middle = bone(limb.middle);
        Transform* end = bone(limb.end);
        if (!upper || !middle || !end) continue;
        if (goal.positionWeight > 0) {
            // The bend is read again here because the body and look steps may have moved the limb
            // since runIK stored its hint; with hint weight 0 the present bend is kept.
            const Vec3 hint = lerp(currentBendHint(*upper, *middle, *end), goal.hint, goal.hintWeight);
            solveTwoBoneIK(*upper, *middle, *end, goal.position, hint, goal.positionWeight);
        }
        // Comes after the position solve, which turns the bones above the end and would carry a
        // rotation set earlier away from its goal.
        if (goal.rotationWeight > 0) end->setRotation(slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
}

Vec3 Animator::bodyPosition() const {
    const Transform* hips = bone(HumanBone::Hips);
    return hips ? hips->position() : transform().position();
}

// The goals were recorded before the callback, so a foot goal left untouched but given weight 1
// pulls the foot back to its animated place while the hips move.
void Animator::setBodyPosition(Vec3 position) {
    if (Transform* hips = bone(HumanBone::Hips); hips && isFinite(position))
        hips->setPosition(position);
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
    if (isFinite(position)) goals_[index(goal)].position = position;
}

void Animator::setIKRotation(AvatarIKGoal goal, Quat rotation) {
    // A zero quaternion has no direction to normalise, so it is refused like a non-finite one and
    // the previous goal stays.
    if (isFinite(rotation) && !isZero(rotation)) goals_[index(goal)].rotation = normalize(rotation);
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].positionWeight = mathf::clamp01(weight);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].rotationWeight = mathf::clamp01(weight);
}

Vec3 Animator::getIKPosition(AvatarIKGoal goal) const { return goals_[index(goal)].position; }
Quat Animator::getIKRotation(AvatarIKGoal goal) const { return goals_[index(goal)].rotation; }

void Animator::setIKHintPosition(AvatarIKHint hint, Vec3 position) {
    if (isFinite(position)) goals_[index(hint)].hint = position;
}

void Animator::setIKHintPositionWeight(AvatarIKHint hint, float weight) {
    goals_[index(hint)].hintWeight = mathf::clamp01(weight);
}

void Animator::setLookAtPosition(Vec3 position) {
    if (isFinite(position)) lookAtPosition_ = position;
}

void Animator::setLookAtWeight(float weight, float body, float head, float /*eyes*/, float clamp) {
    lookWeight_ = mathf::clamp01(weight);
    lookBody_ = mathf::clamp01(body);
    lookHead_ = mathf::clamp01(head);
    lookClamp_ = mathf::clamp01(clamp);
}

}  // namespace eng
