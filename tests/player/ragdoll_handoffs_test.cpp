// The player's hand-offs to the ragdoll: death with RagdollWhenDie leaves the body limp for good, a
// "RagdollZone" (trigger or solid) ragdolls it, and a character without a ragdoll controller skips both.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

#include "ragdoll_scene.h"

namespace {

using game::RagdollState;
using test::ActionsScene;
using test::RagdollScene;

// Both cases must end in the same state; the second makes sure that an earlier fall can't bring
// the dead body back to its feet.
struct DeathCase {
    const char* name;
    bool fellInAZoneFirst;  // a get-up timer is already pending when the character dies
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class RagdollDeath : public testing::TestWithParam<DeathCase> {};

// Kills a running player, optionally while it is already limp, then lets a long time pass and
// checks that no part of the get-up sequence has begun.
TEST_P(RagdollDeath, DeadBodyStaysLimpAndTheRootFollowsIt) {
    RagdollScene s;
    s.controller->RagdollWhenDie = true;
    s.runForward(1);
    // runForward leaves the stick and the Run button held, so both are released here before the
    // death.
    s.move(0, 0);
    s.button("Run", false);
    if (GetParam().fellInAZoneFirst) {
        // The fall is started by setting the state directly, with no zone in the scene. The wait
        // ends once the body has come to rest and the timer is pending, which is the moment the
        // death has to override.
        s.ragdoll->State = RagdollState::Ragdolled;
        ASSERT_TRUE(s.runUntil([&] { return s.ragdoll->isInvoking("SetWaitStablePositionInvoked"); }, 5));
    }
    s.controller->Health = 0;
    s.step(2);
    ASSERT_TRUE(s.controller->IsDead);
    EXPECT_EQ(s.ragdoll->State, RagdollState::Ragdolled);
    // Death replaces the get-up delay with 900 seconds, far beyond the 60 simulated below.
    EXPECT_EQ(s.ragdoll->TimeToGetUp, 900);

    // A timer left over from the earlier fall would run out within this minute and change the
    // state.
    s.run(60, 1.0 / 30);
    EXPECT_EQ(s.ragdoll->State, RagdollState::Ragdolled);
    EXPECT_TRUE(s.ragdoll->RagdollEnabled);
    EXPECT_FALSE(s.animator->enabled());
    EXPECT_LT(s.hips->transform().position().y, 0.4f);  // lying, not standing
    // Limp hips are detached from the player, so the positions agree only if the root is moved to
    // them in each frame.
    EXPECT_LT(length(s.player->transform().position() - s.hips->transform().position()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollDeath,
                         testing::Values(DeathCase{"death", false}, DeathCase{"death after a zone fall", true}));

// The trigger box spans heights 0 to 2, so the player is placed inside it. The solid slab has its
// top at 0.05, so a player placed at 0.3 has to drop onto it.
struct ZoneCase {
    const char* name;
    bool trigger;
    eng::Vec3 centre, size;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class RagdollZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(RagdollZone, EnteringRagdollsThePlayerOnce) {
    const ZoneCase& c = GetParam();
    RagdollScene s;
    s.step(3);
    s.zone("RagdollZone", c.centre, c.size, c.trigger);
    s.place({0, 0.3f, 3});
    ASSERT_TRUE(s.runUntil([&] { return s.ragdoll->RagdollEnabled; }, 1));
    EXPECT_EQ(s.ragdoll->State, RagdollState::Ragdolled);
    EXPECT_FALSE(s.controller->IsDead);
    // Another second, 50 frames of 0.02, with the limp body still near the zone: the count of one
    // log message shows that lasting contact doesn't start the ragdoll again.
    s.step(50);
    EXPECT_EQ(s.quiet.countContaining("Ragdolled"), 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, RagdollZone,
                         testing::Values(ZoneCase{"trigger", true, {0, 1, 3}, {2, 2, 2}},
                                         ZoneCase{"solid", false, {0, -0.05f, 3}, {2, 0.2f, 2}}));

// Runs the zone and the death one after the other on a player with no ragdoll component. IsDead
// shows that the death really happened, so the silent log is not just a sign that nothing ran.
TEST(RagdollMissing, CharacterWithoutRagdollSkipsTheHandOffs) {
    ActionsScene s;
    s.controller->RagdollWhenDie = true;
    s.frame();
    // Drops messages from the setup, so that the counts below cover the hand-offs alone.
    s.quiet.clear();
    s.zone("RagdollZone", {0, 1, 3}, {2, 2, 2});
    s.place({0, 0.3f, 3});
    s.run(0.5);
    s.controller->Health = 0;
    s.run(0.5);
    EXPECT_TRUE(s.controller->IsDead);
    EXPECT_FALSE(s.quiet.contains("Ragdolled"));
    EXPECT_EQ(s.quiet.count(eng::LogLevel::Error), 0);
    EXPECT_EQ(s.quiet.count(eng::LogLevel::Warning), 0);
}

// The object has an animator but no character controller. The key is enabled and pressed, so only
// the missing character can keep the ragdoll off, and the message must appear once rather than in
// each frame.
TEST(RagdollMissing, RagdollWithoutCharacterStaysOff) {
    ActionsScene s;
    game::registerRagdollTypes();
    eng::GameObject& dummy = s.world.createObject("Dummy");
    dummy.addComponent<eng::Animator>();
    auto* ragdoll = dummy.addComponent<game::AdvancedRagdollController>();
    ragdoll->RagdollWhenPressKeyG = true;
    s.frame();
    eng::inputState().queue(eng::KeyEvent{eng::KeyCode::G, true});
    s.run(0.5);
    EXPECT_EQ(s.quiet.countContaining("AdvancedRagdollController on \"Dummy\""), 1);
    EXPECT_EQ(ragdoll->State, RagdollState::Animated);
    EXPECT_TRUE(dummy.getComponent<eng::Animator>()->enabled());
}

}  // namespace
