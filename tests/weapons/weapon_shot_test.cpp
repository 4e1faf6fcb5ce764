// One shot of a weapon on the range: where its bullets are aimed and how they are turned, the muzzle
// flash and casing it leaves, and the recoil and slide its procedural animation brings back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "player/third_person_controller.h"
#include "weapon_range.h"

namespace {

using eng::Vec3;

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_LE(eng::length(actual - expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class WeaponShot : public testing::Test {
protected:
    test::WeaponRange range;
    game::Weapon& weapon = *range.weapon;
    const Vec3 aimPoint{0, test::WeaponRange::kEyeHeight, test::WeaponRange::kWallFace};

    void lookUpIntoTheSky() { range.camera->transform().setRotation(eng::euler(-80, 0, 0)); }
};

TEST_F(WeaponShot, AimedShotCarriesThePointAndNormalAndFliesFromTheMuzzleAtIt) {
    const Vec3 muzzleBefore = range.muzzle->transform().position();
    weapon.Shot();
    ASSERT_EQ(range.bullets().size(), 1u);
    const game::Bullet& bullet = *range.bullets()[0];
    expectNear(bullet.FinalPoint, aimPoint, 1e-3f, "final point");
    expectNear(bullet.DestroyBulletRotation, {0, 0, -1}, 1e-4f, "surface normal");
    expectNear(bullet.transform().position(), muzzleBefore, 1e-5f, "spawn point");
    expectNear(bullet.transform().forward(), eng::normalize(aimPoint - muzzleBefore), 1e-4f, "flight direction");
    // After the shot the muzzle points where the camera looks again.
    EXPECT_LT(eng::angle(range.muzzle->transform().rotation(), range.camera->transform().rotation()), 0.01f);
    EXPECT_TRUE(weapon.IsShooted);
    EXPECT_FALSE(weapon.CanShoot);
    EXPECT_EQ(weapon.CurrentFireRateToShoot, 0);
}

TEST_F(WeaponShot, MissedShotHasNoPointAndFliesAlongTheCamera) {
    lookUpIntoTheSky();
    weapon.Shot();
    ASSERT_EQ(range.bullets().size(), 1u);
    const game::Bullet& bullet = *range.bullets()[0];
    EXPECT_EQ(bullet.FinalPoint, Vec3{});
    EXPECT_EQ(bullet.DestroyBulletRotation, Vec3{});
    EXPECT_LT(eng::angle(bullet.transform().rotation(), range.camera->transform().rotation()), 0.01f);
}

// A muzzle standing on the aimed point itself cannot look at it: it keeps the rotation it has.
TEST_F(WeaponShot, MuzzleOnTheAimedPointKeepsItsRotation) {
    range.muzzle->transform().setPositionAndRotation(aimPoint, eng::euler(0, 30, 0));
    eng::LogCapture log;
    weapon.Shot();
    ASSERT_EQ(range.bullets().size(), 1u);
    EXPECT_LT(eng::angle(range.bullets()[0]->transform().rotation(), eng::euler(0, 30, 0)), 0.01f);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

// Pellets that miss fly along the camera's rotation shaken per component by up to the scatter; the shaken
// rotation is normalised, so even a wide scatter gives proper turns near the camera's view.
TEST_F(WeaponShot, ShotgunPelletsThatMissStayNearTheViewWithProperRotations) {
    lookUpIntoTheSky();
    weapon.FireMode = game::WeaponFireMode::Shotgun;
    weapon.LossOfAccuracyPerShot = 0.05f;
    eng::LogCapture log;
    weapon.Shot();
    ASSERT_EQ(range.bullets().size(), 6u);
    for (const game::Bullet* pellet : range.bullets()) {
        EXPECT_EQ(pellet->FinalPoint, Vec3{});
        EXPECT_LT(eng::angle(pellet->transform().rotation(), range.camera->transform().rotation()), 25.0f);
    }
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    EXPECT_TRUE(range.copiesOf(*range.casing).empty()) << "a shotgun ejects no casing";
}

TEST_F(WeaponShot, MuzzleFlashRidesWithTheGunAndIsGoneAfterTwoSeconds) {
    weapon.Shot();
    auto flashes = range.copiesOf(*range.flash);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->transform().parent(), &range.gun->transform());
    expectNear(flashes[0]->transform().position(), range.muzzle->transform().position(), 1e-5f, "flash");
    range.seconds(1.9);
    EXPECT_EQ(range.copiesOf(*range.flash).size(), 1u);
    range.seconds(0.2);
    EXPECT_TRUE(range.copiesOf(*range.flash).empty());
}

struct CasingCase {
    std::string name;
    game::WeaponFireMode mode;
    bool withSlide;
    bool expectCasing;
};

void PrintTo(const CasingCase& c, std::ostream* os) { *os << c.name; }

class WeaponCasing : public testing::TestWithParam<CasingCase> {};

// Automatic and semi-automatic guns eject at the slide on every shot (at the muzzle when there is no
// slide); a bolt-action gun ejects through its clip event instead. Casings are gone after 5 s.
TEST_P(WeaponCasing, ShotEjectsACasingWhereTheGunHasIt) {
    const CasingCase& c = GetParam();
    test::WeaponRange range;
    range.weapon->FireMode = c.mode;
    if (!c.withSlide) range.weapon->GunSlider = nullptr;
    range.weapon->GenerateProceduralAnimation = false;  // the slide stays where the casing came out
    range.weapon->Shot();
    auto casings = range.copiesOf(*range.casing);
    ASSERT_EQ(casings.size(), c.expectCasing ? 1u : 0u);
    if (!c.expectCasing) return;
    const eng::GameObject& from = c.withSlide ? *range.slide : *range.muzzle;
    expectNear(casings[0]->transform().position(), from.transform().position(), 1e-5f, "casing");
    EXPECT_TRUE(casings[0]->flags() & eng::kHidden);
    range.seconds(4.9);
    EXPECT_EQ(range.copiesOf(*range.casing).size(), 1u);
    range.seconds(0.2);
    EXPECT_TRUE(range.copiesOf(*range.casing).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponCasing,
    testing::Values(CasingCase{"AutoAtTheSlide", game::WeaponFireMode::Auto, true, true},
                    CasingCase{"SemiAutoWithoutSlideAtTheMuzzle", game::WeaponFireMode::SemiAuto, false, true},
                    CasingCase{"BoltActionWaitsForItsClip", game::WeaponFireMode::BoltAction, true, false}),
    [](const testing::TestParamInfo<CasingCase>& info) { return info.param.name; });

TEST_F(WeaponShot, RecoilKicksTheAimNodeBackAfterTheShotAndTheAnimationReturnsIt) {
    eng::Transform& node = range.aimNode->transform();
    const Vec3 rest = node.localPosition();
    const eng::Quat restTurn = node.localRotation();
    weapon.Shot();
    range.frames(3);  // 0.05 s: the timed kick has not come yet
    expectNear(node.localPosition(), rest, 1e-5f, "before the kick");
    range.frames(1);  // past 0.06 s
    EXPECT_LT(node.localPosition().z, rest.z - 0.5f * weapon.RecoilForce);
    EXPECT_GT(eng::angle(node.localRotation(), restTurn), 0.5f * weapon.RecoilForceRotation);
    range.seconds(0.5);
    expectNear(node.localPosition(), rest, 1e-3f, "after the return");
    EXPECT_LT(eng::angle(node.localRotation(), restTurn), 0.5f);
}

TEST_F(WeaponShot, SlideSnapsBackOnAShotAndReturnsAtItsSpeedButStaysBackWhenEmpty) {
    eng::Transform& slide = range.slide->transform();
    const Vec3 rest = weapon.SliderStartLocalPosition;
    weapon.Shot();
    expectNear(slide.localPosition(), rest - Vec3{0, 0, 0.04f}, 1e-6f, "kicked back");
    range.seconds(0.05);
    EXPECT_NEAR(slide.localPosition().z, rest.z - 0.04f + 0.35f * 0.05f, 1e-3f);
    range.seconds(0.2);
    expectNear(slide.localPosition(), rest, 1e-6f, "home");

    weapon.BulletsAmounts = 1;
    weapon.Shot();  // the last round
    range.seconds(0.5);
    expectNear(slide.localPosition(), rest - Vec3{0, 0, 0.04f}, 1e-6f, "locked back on empty");
}

TEST_F(WeaponShot, AimPositionOutOfRangeOrEmptyIsLeftAlone) {
    eng::LogCapture log;
    for (int id : {-1, 1, 7}) {
        weapon.WeaponPositionID = id;
        EXPECT_EQ(weapon.aimPositionNode(), nullptr) << id;
        weapon.WeaponRecoil();
        range.frames(1);
    }
    range.holder->CreateWeaponPositionReference("Empty");  // an entry with no node yet
    weapon.WeaponPositionID = 1;
    EXPECT_EQ(weapon.aimPositionNode(), nullptr);
    weapon.WeaponRecoil();
    range.frames(1);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// The rest poses are stored for every set node, also past an empty entry, and no empty entry gets a
// zero rotation.
TEST(WeaponAimRotationCenter, StoresRestPosesPastAnEmptyEntry) {
    test::WeaponRange range;
    game::WeaponAimRotationCenter& holder = *range.holder;
    eng::GameObject& pistol = range.world.createObject("Pistol Position", &holder.transform());
    pistol.transform().setLocalPositionAndRotation({0.1f, 0.2f, 0.3f}, eng::euler(0, 15, 0));
    holder.CreateWeaponPositionReference("Unused");
    holder.CreateWeaponPositionReference("Pistol");
    holder.WeaponPositionTransform[2] = &pistol;
    holder.StoreLocalTransform();
    ASSERT_EQ(holder.WeaponPositionsLengh, 3);
    ASSERT_EQ(holder._storedLocalPositions.size(), 3u);
    ASSERT_EQ(holder._storedLocalRotations.size(), 3u);
    expectNear(holder._storedLocalPositions[2], {0.1f, 0.2f, 0.3f}, 1e-6f, "pistol rest");
    EXPECT_LT(eng::angle(holder._storedLocalRotations[2], eng::euler(0, 15, 0)), 0.01f);
    EXPECT_EQ(holder._storedLocalRotations[1], eng::Quat::identity());
    EXPECT_EQ(holder.ID, (std::vector<int>{0, 1, 2}));

    holder.RemoveWeaponPositionReference(1);
    EXPECT_EQ(holder.WeaponPositionName, (std::vector<std::string>{"Rifle", "Pistol"}));
    EXPECT_EQ(holder.positionNode(1), &pistol);
    EXPECT_EQ(holder._storedLocalPositions.size(), 2u);
    EXPECT_EQ(holder.WeaponPositionsLengh, 2);
}

}  // namespace

// The holder's own bone bodies sit on the layer that enemies' bones use, so they lie in the aim ray's
// path; the aim looks past them, but not past somebody else's body.
TEST(WeaponAim, LooksPastTheHoldersOwnBonesButNotPastAnotherBody) {
    for (const bool ownBone : {true, false}) {
        test::WeaponRange range;
        eng::GameObject& holderRoot = range.world.createObject("Player");
        holderRoot.addComponent<game::ThirdPersonController>()->setEnabled(false);
        range.holder->transform().setParent(&holderRoot.transform());
        eng::GameObject& bone = range.box("Bone", {0, test::WeaponRange::kEyeHeight, 5}, {0.3f, 0.3f, 0.3f});
        if (ownBone) bone.transform().setParent(&holderRoot.transform());
        range.weapon->Shot();
        ASSERT_EQ(range.bullets().size(), 1u);
        const float expectedZ = ownBone ? test::WeaponRange::kWallFace : 5 - 0.15f;
        EXPECT_NEAR(range.bullets()[0]->FinalPoint.z, expectedZ, 1e-3f) << (ownBone ? "own bone" : "other body");
    }
}
