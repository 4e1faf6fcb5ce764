// What the HUD writes: the ammunition count and its colour, the interaction prompt, the frame-rate text,
// and the same texts reaching the UI through the HUD controller each frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hud_scene.h"
#include "platform/core/log.h"
#include "player/fps_counter.h"
#include "player/hud_rules.h"

namespace {

using eng::Color;

struct AmmoCase {
    const char* name;
    int magazine, reserve;
    const char* text;
    Color color;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name on a
// failure instead of the struct's raw bytes.
void PrintTo(const AmmoCase& c, std::ostream* os) { *os << c.name; }

class AmmoText : public testing::TestWithParam<AmmoCase> {};

TEST_P(AmmoText, ShowsMagazineSlashReserveInWhiteOrNoAmmoInRed) {
    const AmmoCase& c = GetParam();
    const game::HudText shown = game::ammunitionText(c.magazine, c.reserve);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.color, c.color);
}

// The lambda turns each row's name into the test's suffix, so the names must be unique and made of
// letters and digits. An empty magazine alone is not spent: 0 with 5 in reserve still reads "0/5"
// in white.
INSTANTIATE_TEST_SUITE_P(
    MagazineAndReserve, AmmoText,
    testing::Values(AmmoCase{"EmptyMagazineWithReserve", 0, 5, "0/5", Color::white()},
                    AmmoCase{"FullMagazineNoReserve", 10, 0, "10/0", Color::white()},
                    AmmoCase{"Both", 7, 150, "7/150", Color::white()},
                    AmmoCase{"BothSpent", 0, 0, "No ammo", Color::red()},
                    AmmoCase{"NegativeCountsAreSpent", -1, 0, "No ammo", Color::red()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HudPrompt, VehiclePromptWinsAndNothingPendingIsEmpty) {
    struct {
        bool pickup, vehicle;
        const char* expected;
    } const cases[] = {{false, false, ""},
                       {true, false, "Press [F] to pick up weapon"},
                       {false, true, "Press [F] to drive the vehicle"},
                       {true, true, "Press [F] to drive the vehicle"}};
    for (const auto& c : cases)
        EXPECT_EQ(game::interactionPrompt(c.pickup, c.vehicle), c.expected) << c.pickup << c.vehicle;
}

TEST(HudFrameRate, TextAndColourFromRedAtZeroToGreenAtSixty) {
    // Frame times that are powers of two are exact in float, so 1/16 s inverts to exactly 16 and
    // rounding cannot change the text. Green is rate/60 and red is the rest: 16 gives about 0.27
    // green and 0.73 red, while 64 is past 60 and stays at full green.
    struct {
        float frameTime;
        const char* text;
        Color color;
    } const cases[] = {{0.0f, "0FPS", {1, 0, 0, 1}},  // a zero frame time shows 0, not a huge number
                       {1.0f / 16, "16FPS", {1 - 16.0f / 60, 16.0f / 60, 0, 1}},
                       {1.0f / 32, "32FPS", {1 - 32.0f / 60, 32.0f / 60, 0, 1}},
                       {1.0f / 64, "64FPS", {0, 1, 0, 1}},
                       {-0.01f, "0FPS", {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        const game::HudText shown = game::frameRateText(game::frameRate(c.frameTime));
        EXPECT_EQ(shown.text, c.text);
        // Only red and green are compared, with a little slack for the division; blue and alpha
        // are not checked.
        EXPECT_NEAR(shown.color.r, c.color.r, 0.02f) << c.text;
        EXPECT_NEAR(shown.color.g, c.color.g, 0.02f) << c.text;
    }
}

TEST(HudController, WritesTheWeaponTextsAndPromptEveryFrame) {
    test::HudScene scene;
    scene.frame();
    EXPECT_EQ(scene.bulletsCount->text, "") << "no weapon in use";
    EXPECT_EQ(scene.weaponName->text, "");

    scene.arm();
    scene.weapon->BulletsAmounts = 0;
    scene.weapon->TotalBullets = 5;
    // Both flags are raised so that the vehicle prompt has to win; clearing only ToEnterVehicle
    // further down must bring the pickup prompt back on the next frame.
    scene.player->ToPickupWeapon = scene.player->ToEnterVehicle = true;
    scene.frame();
    EXPECT_EQ(scene.bulletsCount->text, "0/5");
    EXPECT_EQ(scene.bulletsCount->color, Color::white());
    EXPECT_EQ(scene.weaponName->text, "Rifle");
    EXPECT_EQ(scene.interactText->text, "Press [F] to drive the vehicle");

    scene.weapon->TotalBullets = 0;
    scene.player->ToEnterVehicle = false;
    scene.frame();
    EXPECT_EQ(scene.bulletsCount->text, "No ammo");
    EXPECT_EQ(scene.bulletsCount->color, Color::red());
    EXPECT_EQ(scene.interactText->text, "Press [F] to pick up weapon");
}

TEST(HudController, MissingElementsAndPlayerAreSkippedQuietly) {
    // The capture is built before the scene, so messages logged while the scene is set up count
    // too.
    eng::LogCapture log;
    test::HudScene scene;
    scene.hud->PlayerCharacter = nullptr;
    scene.hud->Crosshair = nullptr;
    scene.hud->BulletsCount = nullptr;
    scene.hud->HealthBar = nullptr;
    scene.hud->MobileUIPanel = nullptr;
    scene.player->gameObject().setActive(false);  // nothing for the HUD to find either
    scene.run(0.5);
    EXPECT_EQ(scene.weaponName->text, "");
    EXPECT_EQ(scene.interactText->text, "");
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0);
}

TEST(FPSCounterText, RefreshesOnRealTimeAndEveryFrameWithoutARate) {
    test::HudScene scene;
    auto* fps = scene.canvas->addComponent<game::FPSCounter>();
    fps->FPSText = scene.weaponName;
    // With no interval the counter rewrites its text each frame, so a single frame is enough to
    // see a new rate.
    fps->RefreshRate = 0;
    scene.hud->DisplayWeaponInformation = false;  // the text is the counter's alone
    scene.frame(1.0 / 64);
    EXPECT_EQ(scene.weaponName->text, "64FPS");
    eng::Time::setTimeScale(0);  // pause does not stop it
    scene.frame(1.0 / 32);
    EXPECT_EQ(scene.weaponName->text, "32FPS");

    // One frame of 1/16 s is far short of the 0.5 s interval, so the old text stays; the run below
    // adds another 0.5 s, enough to make the refresh due.
    fps->RefreshRate = 0.5f;
    scene.frame(1.0 / 16);
    EXPECT_EQ(scene.weaponName->text, "32FPS") << "not yet due";
    scene.run(0.5, 1.0 / 16);
    EXPECT_EQ(scene.weaponName->text, "16FPS");
}

}  // namespace
