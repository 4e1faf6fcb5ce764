// Death: Health running out (from a "DeadZone", trigger or solid, or from damage) kills the character
// at the next frame's check, which ends aiming and leaves the body falling, unarmed.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/third_person_controller.h"
#include "weapons/weapon.h"

#include "actions_scene.h"

namespace {

using test::ActionsScene;

enum class Cause { TriggerZone, SolidZone, Damage };

struct DeathCase {
    const char* name;
    Cause cause;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class ActionsDeath : public testing::TestWithParam<DeathCase> {};

TEST_P(ActionsDeath, KillsAtTheFirstCheckAfterHealthRunsOut) {
    const DeathCase& c = GetParam();
    ActionsScene s;
    game::Weapon& gun = *s.carry({true})[0];
    gun.AimMode = game::WeaponAimMode::CameraApproach;
    game::ThirdPersonController& p = *s.controller;
    s.frame();
    p.SwitchWeapons(game::ThirdPersonController::SwitchDirection::Forward);
    s.frame();
    p.IsAiming = true;
    s.frame();
    ASSERT_TRUE(p.IsAiming);

    switch (c.cause) {
        case Cause::TriggerZone: s.zone("DeadZone", {0, 1, 3}, {2, 2, 2}); break;
        case Cause::SolidZone: s.zone("DeadZone", {0, -0.05f, 3}, {2, 0.2f, 2}, false); break;
        case Cause::Damage: break;
    }
    if (c.cause == Cause::Damage) {
        p.Health -= 120;
    } else {
        s.place({0, 0.3f, 3});
    }
    // Whatever empties Health before the character's frame step (damage, the physics steps' contacts)
    // kills at that step.
    for (int frame = 0; frame < 60 && !p.IsDead; ++frame) {
        s.frame();
        EXPECT_EQ(p.IsDead, p.Health <= 0) << "frame " << frame;
    }
    ASSERT_TRUE(p.IsDead);
    EXPECT_EQ(s.quiet.contains("Killed by Dead Zone"), c.cause != Cause::Damage);
    EXPECT_TRUE(s.animator->getBool("die"));
    EXPECT_FALSE(p.IsAiming);

    s.frame();
    EXPECT_EQ(p.Health, 0);
    EXPECT_FALSE(p.IsArmed);
    EXPECT_FALSE(s.playerCollider().isTrigger());
    EXPECT_TRUE(s.body->useGravity());
}

INSTANTIATE_TEST_SUITE_P(Causes, ActionsDeath,
                         testing::Values(DeathCase{"trigger dead zone", Cause::TriggerZone},
                                         DeathCase{"solid dead zone", Cause::SolidZone},
                                         DeathCase{"damage", Cause::Damage}));

}  // namespace
