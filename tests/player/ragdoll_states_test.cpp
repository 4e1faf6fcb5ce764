// The ragdoll's state cycle from the debug key pressed while running: limp at once, the get-up timer only
// once the body has come to rest, one frame of WaitStablePosition, a 0.5 s blend, and the character's
// movement back at the end.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/input/input.h"
#include "platform/time/time.h"

#include "ragdoll_scene.h"

namespace {

using game::RagdollState;
using test::kRagdollFrame;
using test::RagdollScene;

struct CycleCase {
    const char* name;
    bool keyGEnabled;
    bool getUpClips;
    std::vector<RagdollState> states;  // each state in the order the frames show them
    bool warnsOfMissingClip;
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

// How the pieces stand at the end of a frame in each state.
bool limpIn(RagdollState state) { return state == RagdollState::Ragdolled || state == RagdollState::WaitStablePosition; }

void expectConfiguration(const RagdollScene& s, RagdollState state, double time) {
    const bool limp = limpIn(state);
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state) << " at " << time << " s");
    EXPECT_EQ(s.ragdoll->RagdollEnabled, limp);
    EXPECT_EQ(s.animator->enabled(), !limp);
    EXPECT_EQ(s.hips->transform().parent() == nullptr, limp);
    EXPECT_EQ(s.hipsBody().isKinematic(), !limp);
    EXPECT_EQ(s.body->isKinematic(), limp);
    if (!limp) return;
    EXPECT_TRUE(s.controller->DisableAllMove);
    EXPECT_LT(length(s.player->transform().position() - s.hips->transform().position()), 1e-4f);
}

class RagdollCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(RagdollCycle, GoesLimpRestsGetsUpAndBlendsBack) {
    const CycleCase& c = GetParam();
    RagdollScene s(c.getUpClips);
    s.ragdoll->RagdollWhenPressKeyG = c.keyGEnabled;
    s.runForward(1);
    s.quiet.clear();

    s.move(0, 0);
    s.button("Run", false);
    eng::inputState().queue(eng::KeyEvent{eng::KeyCode::G, true});
    std::vector<RagdollState> seen{s.ragdoll->State};
    std::vector<double> entered{0};
    double time = 0, restedAt = -1;
    for (; time < 12; time += kRagdollFrame) {
        s.step();
        if (time == 0) eng::inputState().queue(eng::KeyEvent{eng::KeyCode::G, false});
        const RagdollState state = s.ragdoll->State;
        expectConfiguration(s, state, time);
        if (restedAt < 0 && s.ragdoll->isInvoking("SetWaitStablePositionInvoked")) restedAt = time;
        if (state != seen.back()) {
            seen.push_back(state);
            entered.push_back(time);
        }
    }
    ASSERT_EQ(seen, c.states);
    EXPECT_EQ(s.quiet.contains("has no state \"Get Up From"), c.warnsOfMissingClip);
    if (seen.size() == 1) return;

    // The timer starts after the fall, not at the switch, and runs its full delay.
    EXPECT_GT(restedAt, 0.2);
    EXPECT_NEAR(entered[2] - restedAt, s.ragdoll->TimeToGetUp, 1.5 * kRagdollFrame);
    EXPECT_NEAR(entered[3] - entered[2], kRagdollFrame, 1e-6);
    EXPECT_NEAR(entered[4] - entered[3], 0.5, 1.5 * kRagdollFrame);
    EXPECT_FALSE(s.controller->DisableAllMove);  // from the clip's movement event, or at once without a clip
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RagdollCycle,
    testing::Values(CycleCase{"key G with get-up clips", true, true,
                              {RagdollState::Animated, RagdollState::Ragdolled, RagdollState::WaitStablePosition,
                               RagdollState::BlendToAnim, RagdollState::Animated},
                              false},
                    CycleCase{"key G without get-up clips", true, false,
                              {RagdollState::Animated, RagdollState::Ragdolled, RagdollState::WaitStablePosition,
                               RagdollState::BlendToAnim, RagdollState::Animated},
                              true},
                    CycleCase{"key G switched off", false, true, {RagdollState::Animated}, false}));

}  // namespace
