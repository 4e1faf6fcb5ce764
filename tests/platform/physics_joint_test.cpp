// Joints: a ragdoll-like chain of three bodies hangs and settles, a hinged door swings within its limits
// under its motor and comes back on its spring, a weld holds against gravity and breaks above its force
// or torque limit (each judged on its own, the torque about the anchor).
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/physics/joint.h"
#include "physics_scene.h"

namespace {

using eng::Vec3;

class PhysicsJoint : public PhysicsScene {
protected:
    // A door 1 m wide hinged to the world along its left edge (x = 0), upright.
    eng::HingeJoint& door() {
        eng::GameObject& d = box("Door", {0.5f, 1, 0}, {1, 2, 0.1f}, true);
        d.getComponent<eng::Rigidbody>()->setMass(20);
        auto* hinge = d.addComponent<eng::HingeJoint>();
        hinge->setAnchor({-0.5f, 0, 0});
        hinge->setAxis({0, 1, 0});
        return *hinge;
    }
};

TEST_F(PhysicsJoint, ChainOfThreeHangsAndSettles) {
    // Three 1 m links laid out sideways from a world anchor at (0, 5, 0), joined end to end.
    std::vector<eng::GameObject*> links;
    eng::Rigidbody* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& link = world.createObject("Link");
        link.transform().setPositionAndRotation({0.5f + static_cast<float>(i), 5, 0}, eng::euler(0, 0, 90));
        auto* capsule = link.addComponent<eng::CapsuleCollider>();
        capsule->setRadius(0.1f);
        capsule->setHeight(1);
        auto* rb = link.addComponent<eng::Rigidbody>();
        rb->setMass(5);
        rb->setDrag(1);
        rb->setAngularDrag(2);
        auto* joint = link.addComponent<eng::CharacterJoint>();
        joint->setAnchor({0, 0.5f, 0});  // the link's upper end (towards the anchor), in its own axes
        joint->setAxis({0, 1, 0});
        joint->setSwingAxis({1, 0, 0});
        joint->setTwistLimits({-20, 20});
        joint->setSwing1Limit(60);
        joint->setSwing2Limit(80);
        joint->setConnectedBody(previous);
        links.push_back(&link);
        previous = rb;
    }
    frames(600);
    float lastY = 5;
    for (eng::GameObject* link : links) {
        const float y = link->transform().position().y;
        EXPECT_LT(y, lastY);
        lastY = y;
        EXPECT_LT(eng::length(link->getComponent<eng::Rigidbody>()->velocity()), 0.05f);
    }
    // Each joint still holds its link's end to the one above (or to the world anchor).
    expectNear(links[0]->transform().transformPoint({0, 0.5f, 0}), {0, 5, 0}, 0.02f);
    for (int i = 1; i < 3; ++i)
        expectNear(links[static_cast<std::size_t>(i)]->transform().transformPoint({0, 0.5f, 0}),
                   links[static_cast<std::size_t>(i) - 1]->transform().transformPoint({0, -0.5f, 0}), 0.02f);
    EXPECT_LT(links[2]->transform().position().y, 5 - 1.5f);  // hangs well below, within its bends
}

TEST_F(PhysicsJoint, HingedDoorSwingsWithinItsLimits) {
    eng::HingeJoint& hinge = door();
    hinge.setUseLimits(true);
    hinge.setLimits({0, 90});
    hinge.setUseMotor(true);
    hinge.setMotor({60, 200});
    frames(180);
    EXPECT_NEAR(hinge.angle(), 90, 1.5f);  // driven open up to the limit
    const Vec3 edge = hinge.transform().transformPoint({-0.5f, 0, 0});
    expectNear(edge, {0, 1, 0}, 0.01f);  // and still on its hinge

    hinge.setMotor({-60, 200});
    frames(180);
    EXPECT_NEAR(hinge.angle(), 0, 1.5f);
    EXPECT_GT(hinge.transform().position().y, 0.98f);  // gravity does not pull it off
}

TEST_F(PhysicsJoint, DoorSpringSwingsBackToItsTarget) {
    eng::HingeJoint& hinge = door();
    hinge.setUseSpring(true);
    hinge.setSpring({400, 40, 0});
    frames(1);
    hinge.gameObject().getComponent<eng::Rigidbody>()->addForceAtPosition({0, 0, 200}, {1, 1, 0}, eng::ForceMode::Impulse);
    frames(20);
    EXPECT_GT(std::fabs(hinge.angle()), 10);
    frames(300);
    EXPECT_NEAR(hinge.angle(), 0, 1);
}

TEST_F(PhysicsJoint, WeldHoldsAgainstGravityAndBreaksAboveItsLimit) {
    eng::GameObject& held = box("Held", {0, 5, 0}, {1, 1, 1}, true);
    held.getComponent<eng::Rigidbody>()->setMass(10);
    auto* weld = held.addComponent<eng::FixedJoint>();
    frames(60);
    EXPECT_NEAR(held.transform().position().y, 5, 0.01f);

    weld->setBreakForce(50);  // below its weight of 98 N
    frames(30);
    EXPECT_TRUE(weld->isBroken());
    EXPECT_LT(held.transform().position().y, 4.5f);
}


struct BreakCase {
    const char* label;
    float anchorX;  // the weld's anchor, metres to the side of the held box's centre
    float breakForce, breakTorque;
    bool breaks;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.label; }

class PhysicsJointBreak : public PhysicsJoint, public ::testing::WithParamInterface<BreakCase> {};

// A 10 kg box welded to the world: its 98 N weight is the joint's force, and with the anchor 1 m to the side
// also a 98 N·m torque about the anchor. Force and torque limits are judged each on its own.
TEST_P(PhysicsJointBreak, BreaksWhenItsForceOrTorqueIsAboveItsLimit) {
    const BreakCase& c = GetParam();
    eng::GameObject& held = box("Held", {0, 5, 0}, {1, 1, 1}, true);
    held.getComponent<eng::Rigidbody>()->setMass(10);
    auto* weld = held.addComponent<eng::FixedJoint>();
    weld->setAnchor({c.anchorX, 0, 0});
    weld->setBreakForce(c.breakForce);
    weld->setBreakTorque(c.breakTorque);
    frames(30);
    EXPECT_EQ(weld->isBroken(), c.breaks);
    if (c.breaks) EXPECT_LT(held.transform().position().y, 4.5f);  // and it falls
    else EXPECT_NEAR(held.transform().position().y, 5, 0.01f);
}

constexpr float kNone = eng::kUnbreakable;
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsJointBreak,
    ::testing::Values(BreakCase{"weight above the break force", 0, 50, kNone, true},
                      BreakCase{"weight below the break force", 0, 150, kNone, false},
                      BreakCase{"a centred weld feels no torque", 0, kNone, 50, false},
                      BreakCase{"offset weight above the break torque", 1, kNone, 50, true},
                      BreakCase{"offset weight below the break torque", 1, kNone, 150, false},
                      BreakCase{"offset weld below its break force", 1, 150, kNone, false}));

}  // namespace
