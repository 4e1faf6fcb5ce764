// Bullets in flight: where each movement rule leaves its impact effect and hole, what a bullet ignores,
// and when an untouched bullet goes.
#include <gtest/gtest.h>

#include <ostream>

#include "bullet_scene.h"
#include "platform/math/quat.h"

namespace game {
namespace {

using test::BulletRange;

void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct StrikeCase {
    const char* name;
    BulletMovementType type;
    bool aimed;           // the weapon's aim ray found the wall
    bool leavesHole;
    eng::Vec3 effectAt;   // where the impact effect appears
    float tolerance;
};
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

constexpr eng::Vec3 kAimed{0.5f, 1, BulletRange::kWallFace};
// The wall normal leans, so a wrong turn of the effect or the hole shows.
const eng::Vec3 kNormal = eng::normalize(eng::Vec3{0.3f, 0, -1});

class BulletStrike : public testing::TestWithParam<StrikeCase> {};

TEST_P(BulletStrike, LeavesItsEffectsWhereTheRuleSaysAndIsRemoved) {
    const StrikeCase& c = GetParam();
    BulletRange range;
    const eng::Vec3 muzzle{0.5f, 1, 0};
    Bullet& bullet = c.aimed ? range.fire(c.type, muzzle, kAimed, kNormal) : range.fire(c.type, muzzle);
    const eng::Ref<eng::GameObject> shot = &bullet.gameObject();
    range.frames(10);  // 9.5 m at 100 m/s: well within ten steps

    EXPECT_EQ(shot.get(), nullptr) << "the bullet is removed when it strikes";
    const auto impacts = BulletRange::shown(*range.impactPool);
    ASSERT_EQ(impacts.size(), 1u);
    expectNear(impacts[0]->transform().position(), c.effectAt, c.tolerance);
    // Turned onto the aimed surface's normal; with no aimed point there is no normal and the effects keep
    // the bullet's own turn.
    const eng::Vec3 normal = c.aimed ? kNormal : eng::Vec3::forward();
    const eng::Vec3 holeUp = c.aimed ? kNormal : eng::Vec3::up();
    const float turnTolerance = c.aimed ? 1e-4f : 0.05f;  // the contact may have nudged a free flier
    expectNear(impacts[0]->transform().forward(), normal, turnTolerance);
    const auto holes = BulletRange::shown(*range.holePool);
    if (!c.leavesHole) {
        EXPECT_TRUE(holes.empty());
        return;
    }
    ASSERT_EQ(holes.size(), 1u);
    // The hole lies on the surface (its up along the normal), a millimetre off it, riding on the struck
    // object.
    expectNear(holes[0]->transform().up(), holeUp, turnTolerance);
    expectNear(holes[0]->transform().position(),
               impacts[0]->transform().position() + holes[0]->transform().up() * Bullet::kHoleLift, 1e-5f);
    EXPECT_EQ(holes[0]->transform().parent(), &range.wall->transform());
}

INSTANTIATE_TEST_SUITE_P(
    MovementRules, BulletStrike,
    testing::Values(
        StrikeCase{"TeleportAtTheAimedPoint", BulletMovementType::Teleport, true, true, kAimed, 1e-5f},
        StrikeCase{"CalculatedAtTheAimedPoint", BulletMovementType::Calculated, true, true, kAimed, 1e-5f},
        // A missed aim ray: the bullet flies straight on and marks where it touched (its centre, one
        // radius short of the face).
        StrikeCase{"TeleportWithoutAimFliesStraight", BulletMovementType::Teleport, false, true,
                   {0.5f, 1, BulletRange::kWallFace - BulletRange::kBulletRadius}, 0.02f},
        StrikeCase{"PhysicsLeavesNoHole", BulletMovementType::Physics, false, false,
                   {0.5f, 1, BulletRange::kWallFace - BulletRange::kBulletRadius}, 0.05f}),
    [](const testing::TestParamInfo<StrikeCase>& info) { return info.param.name; });

TEST(BulletFlight, TeleportBulletIsPlacedAtItsPointInTheFirstStepThenRunsOnAndTimesOut) {
    BulletRange range;
    const eng::Vec3 point{0, 1, -50};  // in the open, behind the muzzle: nothing on its way to strike
    Bullet& bullet = range.fire(BulletMovementType::Teleport, {0, 1, 0}, point, {0, 0, -1});
    const eng::Ref<eng::GameObject> shot = &bullet.gameObject();
    range.frames(1);
    // Placed at the point, then pushed on along its forward axis by one step of its speed.
    expectNear(bullet.transform().position(), point + eng::Vec3{0, 0, 100 * 0.02f}, 1e-3f);
    range.frames(9);
    EXPECT_NE(shot.get(), nullptr) << "still there 0.18 s after reaching its point";
    range.frames(3);
    EXPECT_EQ(shot.get(), nullptr) << "gone 0.2 s after reaching its point";
    EXPECT_TRUE(BulletRange::shown(*range.impactPool).empty());
}

TEST(BulletFlight, BulletThatStrikesNothingIsGoneAfterTenSeconds) {
    BulletRange range;
    Bullet& bullet = range.fire(BulletMovementType::Calculated, {0, 1, 0});
    bullet.transform().setRotation(eng::euler(0, 180, 0));  // away from the wall
    const eng::Ref<eng::GameObject> shot = &bullet.gameObject();
    range.frames(495);
    EXPECT_NE(shot.get(), nullptr);
    range.frames(10);
    EXPECT_EQ(shot.get(), nullptr);
}

class BulletPassesThrough : public testing::TestWithParam<const char*> {};

TEST_P(BulletPassesThrough, ContactLeavesNoEffectAndKeepsTheBullet) {
    BulletRange range;
    range.box("In The Way", {0, 1, 3}, {2, 2, 0.5f}).setTag(GetParam());
    Bullet& bullet = range.fire(BulletMovementType::Calculated, {0, 1, 0});
    const eng::Ref<eng::GameObject> shot = &bullet.gameObject();
    range.frames(4);  // it has reached the box by now and leans on it
    EXPECT_NE(shot.get(), nullptr);
    EXPECT_GT(bullet.transform().position().z, 2.5f);
    EXPECT_TRUE(BulletRange::shown(*range.impactPool).empty());
    EXPECT_TRUE(BulletRange::shown(*range.holePool).empty());
}

INSTANTIATE_TEST_SUITE_P(IgnoredTags, BulletPassesThrough, testing::Values("Player", "Bullet"));

}  // namespace
}  // namespace game
