// IK in the animation pass: two-bone reach for a hand, look-at, and the body position.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "anim_test_rig.h"
#include "platform/scene/type_info.h"

namespace {

using eng::Animator;
using eng::AvatarIKGoal;
using eng::Vec3;

// Sets the goals it is given in every IK pass and notes the animated hand it found there first.
class ReachDriver : public eng::Component {
public:
    Vec3 target, hint;
    bool reach = true;
    // Metres to lower the body in each IK pass; 0 leaves the body position unset altogether.
    float lowerBody = 0;
    Vec3 lookAt;
    float lookWeight = 0, lookClamp = 0;
    Vec3 animatedHand;
    void onAnimatorIK(int) override {
        Animator& a = *getComponent<Animator>();
        animatedHand = a.getIKPosition(AvatarIKGoal::RightHand);
        // The offset is taken from the position this pass starts with, not from the last result.
        // BodyIsPlacedBeforeTheLimbs relies on it: after three frames the hips must be at 1 - 0.2
        // = 0.8 m, not 0.6 m lower.
        if (lowerBody != 0) a.setBodyPosition(a.bodyPosition() - Vec3{0, lowerBody, 0});
        if (reach) {
            a.setIKPosition(AvatarIKGoal::RightHand, target);
            a.setIKPositionWeight(AvatarIKGoal::RightHand, 1);
            a.setIKHintPosition(eng::AvatarIKHint::RightElbow, hint);
            a.setIKHintPositionWeight(eng::AvatarIKHint::RightElbow, 1);
        }
        a.setLookAtPosition(lookAt);
        // lookWeight stays 0 unless a look test raises it, so the reach tests make this call with
        // no weight behind it.
        a.setLookAtWeight(lookWeight, 0, 1, 0, lookClamp);
    }
};

// Hero > Hips (1 m up) > Spine > Head, and a straight right arm of two 0.3 m bones from a shoulder at
// (0.2, 1.5, 0) along +X. The hint sits in front, so the elbow bends forward.
struct Humanoid : animtest::Scene {
    // Members are initialised in the order they are declared, after the Scene base has built the
    // world and the hero. Each object takes its parent's transform, so a parent must stay above
    // its children here.
    eng::GameObject& hips = world.createObject("Hips", &hero.transform());
    eng::GameObject& spine = world.createObject("Spine", &hips.transform());
    eng::GameObject& head = world.createObject("Head", &spine.transform());
    eng::GameObject& upperArm = world.createObject("RightUpperArm", &spine.transform());
    eng::GameObject& lowerArm = world.createObject("RightLowerArm", &upperArm.transform());
    eng::GameObject& hand = world.createObject("RightHand", &lowerArm.transform());
    ReachDriver* driver = nullptr;
    Animator* animator = nullptr;

    // World position that follows from the local offsets in the constructor: 1 + 0.2 + 0.3 = 1.5
    // high and 0.2 to the side. Change both together, or the distance checks measure from the
    // wrong point.
    static constexpr Vec3 kShoulder{0.2f, 1.5f, 0};
    static constexpr Vec3 kHint{0.5f, 1.5f, 1.0f};

    Humanoid() {
        hips.transform().setLocalPosition({0, 1, 0});
        spine.transform().setLocalPosition({0, 0.2f, 0});
        head.transform().setLocalPosition({0, 0.4f, 0});
        upperArm.transform().setLocalPosition({0.2f, 0.3f, 0});
        lowerArm.transform().setLocalPosition({0.3f, 0, 0});
        hand.transform().setLocalPosition({0.3f, 0, 0});
        driver = hero.addComponent<ReachDriver>();
        driver->hint = kHint;
        // Each bone is found by its path below the hero, so these strings must match the object
        // names and the parents given above.
        eng::Avatar avatar{{{"hips", "Hips"},
                            {"spine", "Hips/Spine"},
                            {"head", "Hips/Spine/Head"},
                            {"rightUpperArm", "Hips/Spine/RightUpperArm"},
                            {"rightLowerArm", "Hips/Spine/RightUpperArm/RightLowerArm"},
                            {"rightHand", "Hips/Spine/RightUpperArm/RightLowerArm/RightHand"}}};
        animator = hero.addComponent<Animator>();
        animator->avatar = eng::Asset<eng::Avatar>::create(std::move(avatar));
        // The last argument turns on the layer's IK pass, where ReachDriver does its work. The
        // clip only moves "Marker", so the skeleton keeps its rest pose and the expected positions
        // can be worked out by hand.
        eng::AnimatorController c = animtest::oneStateController(animtest::markerClip(1, true, 0), true);
        animator->controller = eng::Asset<eng::AnimatorController>::create(std::move(c));
    }
    Vec3 handAt() const { return hand.transform().position(); }
};

// A target and whether the 0.6 m arm can get there, which selects the checks made on the final
// pose.
struct ReachCase {
    const char* name;
    Vec3 target;
    bool reachable;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class AnimReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(AnimReachTest, HandReachesOrStretchesSteadily) {
    const ReachCase& c = GetParam();
    Humanoid h;
    // Checks the avatar's path lookup first: with an unmapped hand the later distances would say
    // nothing about the solver.
    ASSERT_EQ(h.animator->boneTransform(eng::HumanBone::RightHand), &h.hand.transform());
    h.driver->target = c.target;
    h.run(1);
    // The goal starts at the animated (here: rest) hand.
    EXPECT_NEAR(distance(h.driver->animatedHand, {0.8f, 1.5f, 0}), 0, 1e-4f);
    // The pose after a single frame is the reference for ten more. A solver that started from its
    // own last result instead of the animated pose could creep away from it.
    const Vec3 first = h.handAt();
    for (int frame = 0; frame < 10; ++frame) {
        h.run(1);
        EXPECT_NEAR(distance(h.handAt(), first), 0, 1e-4f) << "frame " << frame;
    }
    const Vec3 hand = h.handAt();
    const Vec3 elbow = h.lowerArm.transform().position();
    // IK may only rotate the bones, so both keep their 0.3 m length whether or not the target is
    // in reach.
    EXPECT_NEAR(distance(elbow, Humanoid::kShoulder), 0.3f, 1e-4f);
    EXPECT_NEAR(distance(hand, elbow), 0.3f, 1e-4f);
    if (c.reachable) {
        EXPECT_LT(distance(hand, c.target), 0.01f);
        // The elbow bends toward the hint's side of the shoulder-target line.
        const Vec3 line = normalize(c.target - Humanoid::kShoulder);
        // Removing the part along the shoulder-target line leaves only the sideways direction, and
        // a positive dot product below means the elbow is on the hint's half. For "InFront" the
        // line runs along (0.2, -0.2, 0.3) and the hint's side comes out near (-0.12, 0.42, 0.36).
        const Vec3 hintSide = projectOnPlane(Humanoid::kHint - Humanoid::kShoulder, line);
        EXPECT_GT(dot(projectOnPlane(elbow - Humanoid::kShoulder, line), hintSide), 0);
    } else {
        // Out of reach, the arm has to point at the target within one degree and be all but
        // straight: over 0.59 m of its 0.6 m.
        EXPECT_LT(angle(hand - Humanoid::kShoulder, c.target - Humanoid::kShoulder), 1.0f);
        EXPECT_GT(distance(hand, Humanoid::kShoulder), 0.59f);
    }
}

INSTANTIATE_TEST_SUITE_P(Reach, AnimReachTest,
                         testing::Values(ReachCase{"InFront", {0.4f, 1.3f, 0.3f}, true},
                                         ReachCase{"NearlyFullReach", {0.75f, 1.5f, 0.1f}, true},
                                         ReachCase{"CloseToShoulder", {0.25f, 1.35f, 0.1f}, true},
                                         ReachCase{"FarAside", {1.5f, 1.2f, 0.4f}, false},
                                         ReachCase{"FarAbove", {0.2f, 3.0f, 0}, false}),
                         [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// Lowering the hips takes the shoulder down to 1.3 m, from where the target is about 0.37 m away.
// If the arm were solved first, the later body move would carry the hand 0.2 m below its target.
TEST(AnimIK, BodyIsPlacedBeforeTheLimbs) {
    Humanoid h;
    h.driver->target = {0.4f, 1.2f, 0.3f};
    h.driver->lowerBody = 0.2f;
    h.run(3);
    EXPECT_NEAR(h.hips.transform().position().y, 0.8f, 1e-4f);
    EXPECT_LT(distance(h.handAt(), h.driver->target), 0.01f);
}

// A clamp of 0 lets the head turn freely; the 0.5 used below stops it 90 degrees from facing
// forward.
struct LookCase {
    const char* name;
    Vec3 target;
    float clamp;
    float degreesFromFacing;  // of the head afterwards
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class AnimLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(AnimLookTest, HeadTurnsWithinClamp) {
    const LookCase& c = GetParam();
    Humanoid h;
    h.driver->reach = false;
    h.driver->lookAt = c.target;
    h.driver->lookWeight = 1;
    h.driver->lookClamp = c.clamp;
    h.run(2);
    const eng::Transform& head = h.head.transform();
    EXPECT_NEAR(angle(head.forward(), Vec3::forward()), c.degreesFromFacing, 1.0f);
    // Only a free head can end up facing the target; a clamped one stops short of it, so its angle
    // from forward is all there is to check.
    if (c.clamp == 0) {
        EXPECT_LT(angle(head.forward(), c.target - head.position()), 1.0f);
    }
}

// The head is 1 + 0.2 + 0.4 = 1.6 m up, so both targets are level with it and only the turn
// sideways counts. (3, 3) lies 45 degrees off forward; (-3, -5.2) lies about 150 degrees off and
// is held at 90.
INSTANTIATE_TEST_SUITE_P(Look, AnimLookTest,
                         testing::Values(LookCase{"RightFree", {3, 1.6f, 3}, 0, 45},
                                         LookCase{"BehindClampedToSide", {-3, 1.6f, -5.2f}, 0.5f, 90}),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
