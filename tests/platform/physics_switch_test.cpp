// Trigger and kinematic flags switched at run time while touching: a pair that changes kind ends with an
// exit of the old kind and begins with an enter of the new one in the next step; a pair that can no longer
// be reported exits; a pair that stays reportable just goes on staying.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "physics_listener.h"

namespace {

using Lines = std::vector<std::string>;

struct SwitchCase {
    const char* label;
    bool onGround;        // Mover rests on a solid Still; otherwise it floats inside a trigger Still
    bool startKinematic;  // Mover's body before the switch
    std::function<void(eng::GameObject& mover, eng::GameObject& still)> flip;
    Lines expected;  // callbacks of the two steps after the switch (a run of stays logs once)
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }

class PhysicsSwitch : public PhysicsScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PhysicsSwitch, CallbacksFollowTheDocumentedRules) {
    const SwitchCase& c = GetParam();
    startContactLog();
    eng::GameObject& still = c.onGround ? box("Still", {0, -0.5f, 0}, {20, 1, 20}) : box("Still", {0, 1, 0}, {4, 2, 4});
    still.getComponent<eng::BoxCollider>()->setIsTrigger(!c.onGround);
    eng::GameObject& mover = box("Mover", {0, c.onGround ? 0.5f : 1.0f, 0}, {1, 1, 1}, true);
    auto* body = mover.getComponent<eng::Rigidbody>();
    body->setIsKinematic(c.startKinematic);
    body->setUseGravity(c.onGround);
    still.addComponent<ContactListener>();
    mover.addComponent<ContactListener>();
    frames(60);
    contactLog.take();

    c.flip(mover, still);
    frames(2);
    EXPECT_EQ(contactLog.take(), c.expected);
}

void moverTrigger(eng::GameObject& mover, eng::GameObject&) { mover.getComponent<eng::BoxCollider>()->setIsTrigger(true); }
void stillSolid(eng::GameObject&, eng::GameObject& still) { still.getComponent<eng::BoxCollider>()->setIsTrigger(false); }
void moverKinematic(eng::GameObject& mover, eng::GameObject&) { mover.getComponent<eng::Rigidbody>()->setIsKinematic(true); }
void moverDynamic(eng::GameObject& mover, eng::GameObject&) { mover.getComponent<eng::Rigidbody>()->setIsKinematic(false); }

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSwitch,
    ::testing::Values(
        SwitchCase{"resting body turned trigger: collision exit, then trigger enter", true, false, moverTrigger,
                   {"Still:Exit(Mover)", "Mover:Exit(Still)", "Still:TriggerEnter(Mover)", "Mover:TriggerEnter(Still)",
                    "Still:TriggerStay(Mover)", "Mover:TriggerStay(Still)"}},
        SwitchCase{"trigger turned solid around a body: trigger exit, then collision enter", false, false, stillSolid,
                   {"Still:TriggerExit(Mover)", "Mover:TriggerExit(Still)", "Still:Enter(Mover)", "Mover:Enter(Still)",
                    "Still:Stay(Mover)", "Mover:Stay(Still)"}},
        SwitchCase{"resting body turned kinematic: static pairs do not report, so it exits", true, false, moverKinematic,
                   {"Still:Exit(Mover)", "Mover:Exit(Still)"}},
        SwitchCase{"kinematic body on the ground turned dynamic: it enters", true, true, moverDynamic,
                   {"Still:Enter(Mover)", "Mover:Enter(Still)", "Still:Stay(Mover)", "Mover:Stay(Still)"}},
        SwitchCase{"body in a trigger turned kinematic: it stays, no exit or enter", false, false, moverKinematic, {}},
        SwitchCase{"kinematic body in a trigger turned dynamic: it stays", false, true, moverDynamic, {}}));

}  // namespace
