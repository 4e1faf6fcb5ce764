// Getting up: the side the body lies on picks the clip and the facing, and the skeleton blends from the
// lying pose into the clip over 0.5 s whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/math/quat.h"

#include "ragdoll_scene.h"

namespace {

using game::RagdollState;
using test::RagdollScene;

struct SideCase {
    const char* name;
    eng::Vec3 hipsEuler;  // how the skeleton is laid down; the head lies toward +Z in both
    bool belly;
    const char* clip;
    eng::Vec3 facing;  // where the root ends up looking
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class RagdollGetUpSide : public testing::TestWithParam<SideCase> {};

TEST_P(RagdollGetUpSide, ClipAndFacingFollowTheLyingSide) {
    const SideCase& c = GetParam();
    RagdollScene s;
    s.ragdoll->TimeToGetUp = 0.5f;
    s.step(3);
    s.ragdoll->State = RagdollState::Ragdolled;
    s.step();
    s.layDown({0, 0.12f, 0}, eng::euler(c.hipsEuler));
    ASSERT_TRUE(s.runUntil([&] { return s.ragdoll->State == RagdollState::BlendToAnim; }, 10));

    EXPECT_EQ(s.ragdoll->GetUpFromBelly, c.belly);
    EXPECT_EQ(std::string(s.animator->currentStateInfo(0).name), c.clip);
    const eng::Vec3 forward = s.player->transform().forward();
    EXPECT_GT(dot(forward, c.facing), 0.95f) << forward.x << ", " << forward.y << ", " << forward.z;
    EXPECT_NEAR(s.player->transform().up().y, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, RagdollGetUpSide,
    testing::Values(SideCase{"face down", {90, 0, 0}, true, "Get Up From Belly", {0, 0, 1}},
                    SideCase{"face up", {-90, 180, 0}, false, "Get Up From Back", {0, 0, -1}}));

struct BlendCase {
    const char* name;
    double frame;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class RagdollBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(RagdollBlend, StoredPoseWeightFallsFromOneToZeroInHalfASecond) {
    const double dt = GetParam().frame;
    RagdollScene s;
    s.step(3);
    s.ragdoll->State = RagdollState::Ragdolled;
    s.step();
    s.layDown({0, 0.12f, 0}, eng::euler(90, 0, 0));
    s.step(20);
    const eng::Vec3 lyingHips = s.hips->transform().position();
    s.ragdoll->SetWaitStablePositionInvoked();

    // The first blended frame shows the lying pose exactly; each later one gives the clip 2·dt more.
    s.frame(dt);
    ASSERT_EQ(s.ragdoll->State, RagdollState::BlendToAnim);
    EXPECT_LT(length(s.hips->transform().position() - lyingHips), 1e-3f);
    const eng::Vec3 storedHips = s.ragdoll->bones.front().StoredPosition;
    int frames = 1;
    for (; s.ragdoll->State == RagdollState::BlendToAnim && frames < 100; ++frames) {
        EXPECT_NEAR(s.ragdoll->BlendAmount, std::fmax(0.0, 1 - 2 * frames * dt), 1e-4) << "frame " << frames;
        s.frame(dt);
    }
    EXPECT_NEAR(frames * dt, 0.5, dt + 1e-6);
    EXPECT_EQ(s.ragdoll->BlendAmount, 0);
    EXPECT_EQ(s.ragdoll->State, RagdollState::Animated);
    // From the next frame on the clip poses the skeleton alone.
    s.frame(dt);
    EXPECT_LT(length(s.hips->transform().localPosition() - test::kStandingHips), 1e-4f);
    EXPECT_GT(length(storedHips - test::kStandingHips), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RagdollBlend,
                         testing::Values(BlendCase{"60 fps", 1.0 / 60}, BlendCase{"30 fps", 1.0 / 30}));

}  // namespace
