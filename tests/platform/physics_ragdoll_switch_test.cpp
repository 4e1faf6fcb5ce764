// A ragdoll going limp and coming back: in one frame its bodies switch between kinematic and dynamic and
// its hips leave the character (re-parented to the scene root) or return, in either order. The bodies must
// fall once limp and follow the character again once back, and their joints keep the limits of the pose
// they were first built in.
#include <cmath>
#include <ostream>

#include "platform/math/mathf.h"
#include "platform/physics/joint.h"
#include "physics_scene.h"

namespace {

using eng::Vec3;

struct OrderCase {
    const char* label;
    bool hierarchyFirst;  // re-parent the hips before switching the bodies, or after
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.label; }

// A character with its own body, an armature, and two ragdoll bodies under it: hips and a thigh hinged to them.
class PhysicsRagdollSwitch : public PhysicsScene, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        character.addComponent<eng::Rigidbody>()->setUseGravity(false);
        armature.transform().setParent(&character.transform());
        hips.transform().setParent(&armature.transform());
        thigh.transform().setParent(&hips.transform());
        hips.getComponent<eng::Rigidbody>()->setIsKinematic(true);
        thigh.getComponent<eng::Rigidbody>()->setIsKinematic(true);
        auto* knee = thigh.addComponent<eng::HingeJoint>();
        knee->setAnchor({0, 0.3f, 0});
        knee->setConnectedBody(hips.getComponent<eng::Rigidbody>());
        frames(2);
    }

    // What the ragdoll controller does in one frame.
    void setLimp(bool limp) {
        const auto reparent = [&] { hips.transform().setParent(limp ? nullptr : &armature.transform()); };
        if (GetParam().hierarchyFirst) reparent();
        hips.getComponent<eng::Rigidbody>()->setIsKinematic(!limp);
        thigh.getComponent<eng::Rigidbody>()->setIsKinematic(!limp);
        character.getComponent<eng::Rigidbody>()->setIsKinematic(limp);
        if (!GetParam().hierarchyFirst) reparent();
    }

    eng::GameObject& character = world.createObject("Character");
    eng::GameObject& armature = world.createObject("Armature");
    eng::GameObject& hips = box("Hips", {0, 10, 0}, {0.3f, 0.3f, 0.3f}, true);
    eng::GameObject& thigh = box("Thigh", {0, 9.4f, 0}, {0.15f, 0.5f, 0.15f}, true);
};

TEST_P(PhysicsRagdollSwitch, LimpBodiesFallAndReturnedOnesFollowTheCharacter) {
    setLimp(true);
    frames(30);  // half a second: about 1.2 m of free fall
    EXPECT_LT(hips.transform().position().y, 9.0f);
    EXPECT_LT(thigh.transform().position().y, 8.4f);
    expectNear(thigh.transform().transformPoint({0, 0.3f, 0}), hips.transform().transformPoint({0, -0.3f, 0}), 0.02f);

    setLimp(false);
    frames(1);
    const Vec3 hipsBack = hips.transform().position();
    const Vec3 thighBack = thigh.transform().position();
    character.transform().setPosition({5, 0, 0});
    frames(3);
    expectNear(hips.transform().position(), hipsBack + Vec3{5, 0, 0}, 1e-3f);
    expectNear(thigh.transform().position(), thighBack + Vec3{5, 0, 0}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Orders, PhysicsRagdollSwitch,
                         ::testing::Values(OrderCase{"bodies switched, then hips re-parented", false},
                                           OrderCase{"hips re-parented, then bodies switched", true}));

struct PoseCase {
    const char* label;
    Vec3 shift;     // where the arm is carried while kinematic, before it turns dynamic
    float turnDeg;  // and how far it is turned about its hinge
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.label; }

// An arm hinged to a kinematic frame at (0, 5, 0), limited to 10 degrees either way from where it was built.
class PhysicsJointRestPose : public PhysicsScene, public ::testing::WithParamInterface<PoseCase> {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        frame.getComponent<eng::Rigidbody>()->setIsKinematic(true);
        auto* body = arm.getComponent<eng::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        body->setDrag(5);
        body->setAngularDrag(5);
        hinge->setAnchor({-0.6f, 0, 0});
        hinge->setAxis({0, 0, 1});
        hinge->setUseLimits(true);
        hinge->setLimits({-10, 10});
        hinge->setConnectedBody(frame.getComponent<eng::Rigidbody>());
        frames(2);
    }

    eng::GameObject& frame = box("Frame", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    eng::GameObject& arm = box("Arm", {0.6f, 5, 0}, {1, 0.1f, 0.1f}, true);
    eng::HingeJoint* hinge = arm.addComponent<eng::HingeJoint>();
};

TEST_P(PhysicsJointRestPose, RebuiltJointKeepsItsFirstFrames) {
    const PoseCase& c = GetParam();
    arm.transform().rotateAround({0, 5, 0}, {0, 0, 1}, c.turnDeg);
    arm.transform().setPosition(arm.transform().position() + c.shift);
    frames(2);
    arm.getComponent<eng::Rigidbody>()->setIsKinematic(false);
    frames(90);

    expectNear(arm.transform().transformPoint({-0.6f, 0, 0}), {0, 5, 0}, 0.02f);  // pulled back onto its hinge
    const Vec3 along = arm.transform().right();
    const float turned = std::atan2(along.y, along.x) * eng::mathf::kRad2Deg;
    EXPECT_LE(std::fabs(turned), 11.0f);  // within its limits from the pose it was built in
    EXPECT_NEAR(hinge->angle(), turned, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Poses, PhysicsJointRestPose,
                         ::testing::Values(PoseCase{"turned past its limit", {}, 45},
                                           PoseCase{"carried off its hinge", {0, 0.3f, 0}, 0},
                                           PoseCase{"turned and carried", {0.2f, -0.2f, 0}, -40}));

}  // namespace
