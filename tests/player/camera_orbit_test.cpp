// The camera never leaves its orbit around the pivot: a framing that would put it farther (a gun or bone
// posed far out of reach) keeps it on the orbit, with one warning, and the wall test then runs from the
// pivot to that near camera. Played next to a gun counter, as in the city's first level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "camera_rig_scene.h"
#include "player/camera_math.h"
#include "weapons/weapon.h"

namespace {

using eng::Vec3;

constexpr const char* kOffOrbit = "past its";  // the rig's warning
constexpr Vec3 kSightOffset{0.1f, 0.2f, -0.3f};

TEST(CameraOrbitMath, PullsAFarOrInvalidCameraOntoTheOrbit) {
    constexpr Vec3 kPivot{1, 2, 3};
    constexpr Vec3 kFallback{1, 2, 0};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec3 camera;
        std::optional<Vec3> kept;
    };
    const Case cases[] = {
        {"inside the orbit", {1, 2, 1}, std::nullopt},
        {"on the orbit", {1, 2, 0}, std::nullopt},
        {"within the slack", {1, 2, -game::kOrbitSlack / 2}, std::nullopt},
        {"far out: back along its direction", {1, -1198, 3}, Vec3{1, -1, 3}},
        {"just past", {4, 6, 3}, Vec3{1 + 1.8f, 2 + 2.4f, 3}},
        {"not a number", {kNaN, 0, 0}, kFallback},
        {"so far the distance overflows", {3e38f, -3e38f, 3e38f}, kFallback},
        {"infinitely far", {0, kInf, 0}, kFallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Vec3> kept = game::pulledOntoOrbit(kPivot, c.camera, 3, kFallback);
        ASSERT_EQ(kept.has_value(), c.kept.has_value());
        if (kept) test::expectNear(*kept, *c.kept, 1e-4f);
    }
}

struct CounterCase {
    const char* name;
    bool aiming;      // through the gun's sight; otherwise armed, on foot
    Vec3 gunAt;       // the gun's world position
    float pitch;      // degrees, positive looking down
    Vec3 counterAt;   // centre of the 2.4 x 1.7 x 0.8 m counter
    float orbit;      // how far from the pivot the camera may be
    int warnings;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

// Armed on foot: X_adjust 0.6, Y_adjust 0.45, IsArmedDistance 1.
const float kArmedOrbit = eng::length(Vec3{0.6f, 0.45f, 1}) + game::kOrbitSlack;
const float kSightOrbit = game::kHeldWeaponReach + eng::length(kSightOffset) + game::kOrbitSlack;

class CameraOrbitNextToCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CameraOrbitNextToCounter, CameraStaysOnItsOrbitAndWarnsOnlyWhenPulledBack) {
    const CounterCase& c = GetParam();
    test::CameraRigScene scene;
    scene.rig->CameraCollisionLayer = 1 << test::kWallLayer;
    scene.wall(c.counterAt, {2.4f, 1.7f, 0.8f});

    eng::GameObject& gun = scene.world.createObject("Gun", &scene.player->transform());
    gun.transform().setPosition(c.gunAt);
    game::Weapon* weapon = gun.addComponent<game::Weapon>();
    weapon->setEnabled(false);  // only its pose and sight settings matter
    weapon->AimMode = game::WeaponAimMode::CameraApproach;
    weapon->CameraAimingPosition = kSightOffset;
    scene.player->WeaponInUse = weapon;
    scene.player->IsArmed = true;
    scene.player->IsAiming = c.aiming;
    scene.rig->rotX = scene.rig->rotxtarget = c.pitch;

    scene.run(4);  // the distance blend settles
    for (int frame = 0; frame < 30; ++frame) {
        scene.frame();
        const Vec3 camera = scene.cameraPosition();
        ASSERT_TRUE(eng::isFinite(camera));
        ASSERT_LE(eng::distance(camera, scene.pivotPosition()), c.orbit) << "frame " << frame;
    }
    EXPECT_EQ(scene.quiet.countContaining(kOffOrbit), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraOrbitNextToCounter,
    ::testing::Values(
        // Looking up with the counter behind: the camera would sit inside it and is pulled in, on its orbit.
        CounterCase{"armed, looking up, counter behind", false, {0.3f, 1.5f, 0.4f}, -30, {0, 0.85f, -1}, kArmedOrbit, 0},
        CounterCase{"aiming, looking down, counter ahead", true, {0.3f, 1.5f, 0.4f}, 70, {0, 0.85f, 1}, kSightOrbit, 0},
        // The gun's pose flown off far below the city: the sight would take the camera along.
        CounterCase{"aiming, gun posed far off", true, {-973, -962, -605}, 70, {0, 0.85f, 1}, kSightOrbit, 1},
        CounterCase{"aiming, gun posed out of reach beyond the counter", true, {0, 1.6f, 4}, 0, {0, 0.85f, 1},
                    kSightOrbit, 1}));

}  // namespace
