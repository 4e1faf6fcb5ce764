// The HUD controller's frame: pause and leaving the scene, F2 and death hiding, the touch panels, the
// crosshair and scope overlay, the health bar.
#include <gtest/gtest.h>

#include "flow/pause_menu.h"
#include "hud_scene.h"
#include "player/hud_rules.h"
#include "platform/ui/widgets.h"

namespace {

using eng::AudioSystem;
using eng::Time;

// The panel here has no PauseMenu under it, so pausing and resuming simply switch the time scale
// between 0 and 1.
TEST(HudPause, PlainPanelStopsTimeAndResumeStartsIt) {
    test::HudScene scene;
    scene.frame();
    scene.hud->PauseGame();
    EXPECT_TRUE(scene.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    scene.hud->Resume();
    EXPECT_FALSE(scene.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

// With a PauseMenu under the panel, resuming must bring back the values from before the pause. The
// test uses 0.4 and 0.8 because a plain reset to 1 would then fail.
TEST(HudPause, PauseToggleOnThePanelKeepsAndRestoresTimeScaleAndVolume) {
    test::HudScene scene;
    eng::GameObject& toggle = scene.world.createObject("PauseToggle", &scene.pausePanel->transform());
    toggle.addComponent<eng::Toggle>();
    toggle.addComponent<game::PauseMenu>();
    scene.frame();
    Time::setTimeScale(0.4f);  // slow motion when the player pauses
    AudioSystem::setListenerVolume(0.8f);

    scene.hud->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioSystem::listenerVolume(), 0);
    // If this press saved the current values again, it would store the paused zeros, and Resume
    // would leave the game stopped and silent.
    scene.hud->PauseGame();  // a second press changes nothing
    scene.hud->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
    EXPECT_FLOAT_EQ(AudioSystem::listenerVolume(), 0.8f);
    EXPECT_FALSE(scene.pausePanel->activeSelf());
}

// Leaving differs from resuming: the volume returns to its 0.7, but the time scale goes to 1 and
// not back to 0.5, so slow motion does not follow the player into the next scene.
TEST(HudPause, LeavingFromPauseRestoresSoundAndFullSpeedAndOpensTheLoadingScreen) {
    struct {
        const char* action;
        int levelindex;
    } const cases[] = {{"MainMenu", 1}, {"Restart", 2}};
    for (const auto& c : cases) {
        // A new scene for each action, since the first one has left its scene by the end of the
        // pass.
        test::HudScene scene;
        eng::GameObject& toggle = scene.world.createObject("PauseToggle", &scene.pausePanel->transform());
        toggle.addComponent<eng::Toggle>();
        toggle.addComponent<game::PauseMenu>();
        // Set to true first, so that finding it false afterwards proves the action cleared it.
        game::LoadingHandler::isgameplay = true;
        scene.frame();
        Time::setTimeScale(0.5f);
        AudioSystem::setListenerVolume(0.7f);
        scene.hud->PauseGame();
        scene.canvas->sendMessage(c.action);  // the scene (pause panel included) may be gone from here
        EXPECT_EQ(Time::timeScale(), 1) << c.action;
        EXPECT_FLOAT_EQ(AudioSystem::listenerVolume(), 0.7f) << c.action;
        EXPECT_EQ(game::LoadingHandler::Levelindex, c.levelindex) << c.action;
        EXPECT_FALSE(game::LoadingHandler::isgameplay) << c.action;
        // The loading scene is checked only after this frame, while the statics above must already
        // be right when the message returns.
        scene.frame();
        EXPECT_EQ(scene.scenes.activeSceneName(), game::kLoadingSceneName) << c.action;
    }
}

TEST(HudHiding, F2TogglesTheHudOnlyWithItsFlag) {
    test::HudScene scene;
    scene.frame();
    scene.pressKey(eng::KeyCode::F2);
    scene.frame();
    EXPECT_TRUE(scene.allUi->activeSelf()) << "flag clear: F2 does nothing";

    scene.hud->HiddenUIWhenPressF2 = true;
    scene.pressKey(eng::KeyCode::F2);
    scene.frame();
    EXPECT_FALSE(scene.allUi->activeSelf());
    // A frame with no new press: code that asked whether the key is down, not whether it was just
    // pressed, could flip the HUD back here.
    scene.frame();
    EXPECT_FALSE(scene.allUi->activeSelf()) << "one press, one toggle";
    scene.pressKey(eng::KeyCode::F2);
    scene.frame();
    EXPECT_TRUE(scene.allUi->activeSelf());
}

TEST(HudHiding, DeathHidesTheHudEveryFrameWithItsFlag) {
    test::HudScene scene;
    scene.player->IsDead = true;
    scene.frame();
    EXPECT_TRUE(scene.allUi->activeSelf());
    scene.hud->HiddenAllUiWhenDie = true;
    scene.frame();
    EXPECT_FALSE(scene.allUi->activeSelf());
    // Shown again by hand to prove that the hiding is repeated in each frame and is not a single
    // reaction to the moment of death.
    scene.allUi->setActive(true);
    scene.frame();
    EXPECT_FALSE(scene.allUi->activeSelf());
}

// Keyboard play never flashes the touch controls, not even in the tenth of a second before the panels
// are managed; touch play keeps them from the first frame.
TEST(HudTouchPanels, KeyboardModeHidesTheTouchControlsFromTheFirstFrame) {
    // The same checks run in both modes, with the expected visibility equal to the mode flag
    // itself.
    for (const bool mobile : {false, true}) {
        test::HudScene scene;
        scene.hud->IsMobile = mobile;
        scene.frame();
        EXPECT_EQ(scene.touch->activeSelf(), mobile) << "the look field exists only in touch mode";
        EXPECT_EQ(scene.mobileUi->activeSelf(), mobile);
        // Goes past the first tenth of a second, so the second check covers the time when the
        // panels are managed.
        scene.run(0.15);
        EXPECT_EQ(scene.mobileUi->activeSelf(), mobile);
    }
}

TEST(HudTouchPanels, TouchModeSwapsWalkingAndDrivingPanelsInTheSameFrame) {
    test::HudScene scene;
    scene.hud->IsMobile = true;
    // The walking and driving panels are managed only after the first tenth of a second, so the
    // test waits that out before it relies on them.
    scene.run(0.15);
    EXPECT_TRUE(scene.touch->activeSelf());
    EXPECT_TRUE(scene.walkingPanel->activeSelf());
    EXPECT_FALSE(scene.drivingPanel->activeSelf());
    scene.player->IsDriving = true;
    // Just one frame: both panels must have changed by its end, with no frame showing both or
    // neither.
    scene.frame();
    EXPECT_FALSE(scene.walkingPanel->activeSelf());
    EXPECT_TRUE(scene.drivingPanel->activeSelf());
}

TEST(HudHealthBar, MovesTowardHealthOverAHundredAtRateTenOfGameTime) {
    test::HudScene scene;
    scene.player->Health = 37.5f;
    scene.frame(0.01);
    // The bar starts full and aims at 37.5 / 100 = 0.375, a gap of 0.625. One frame of 0.01 s at
    // rate 10 closes a tenth of it: 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(scene.healthBar->fillAmount(), 1 - 0.625f * 0.1f, 1e-4f);
    Time::setTimeScale(0);
    // Half a second of real time would close the gap if the bar ran on it, but at time scale 0 no
    // game time passes.
    scene.frame(0.5);
    EXPECT_NEAR(scene.healthBar->fillAmount(), 1 - 0.625f * 0.1f, 1e-4f) << "stands still in pause";
    Time::setTimeScale(1);
    scene.run(1);
    // After a further second at rate 10 the gap has shrunk by a factor of about e^10, far below
    // the tolerance.
    EXPECT_NEAR(scene.healthBar->fillAmount(), 0.375f, 1e-3f);
}

// The crosshair's size after two seconds of steady spread at a given frame rate, and the scale shown.
struct Crosshair {
    // size is the controller's computed value and shownScale is what the crosshair object
    // displays, which trails it.
    float size, shownScale;
};
// Builds its own scene on each call, so no spread carries over between frame rates, and returns
// plain numbers because the scene is gone afterwards. Two seconds at a decay of 5 per second leave
// about e^-10 of the starting difference.
Crosshair settledCrosshair(double frameTime, float spread) {
    test::HudScene scene;
    scene.arm();
    scene.weapon->ShotErrorProbability = spread;
    scene.run(2.0, frameTime);
    return {scene.hud->CurrentSize, scene.crosshair->transform().localScale().x};
}

TEST(HudCrosshair, SteadySpreadSettlesAtTheSameSizeAtAnyFrameRate) {
    // Growth g = spread x 3 x 0.15 per 60th of a second against a decay of 5 per second: 1 + 12 g.
    const float expected = 1 + 12 * (0.5f * 3 * 0.15f);
    // For a spread of 0.5, g is 0.225. Growth of 60 x 0.225 = 13.5 per second balances a decay of
    // 5 per second at 13.5 / 5 = 2.7 above the start size, so 3.7, and each rate must land within
    // 1% of that.
    for (const double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        const Crosshair c = settledCrosshair(frameTime, 0.5f);
        EXPECT_NEAR(c.size, expected, 0.01f * expected) << 1 / frameTime << " fps";
        // The lower bound is 1 + 9 x 0.225 = 3.025, loose enough for the lag at 30 fps, where a
        // frame is longest.
        EXPECT_GT(c.shownScale, 1 + 9 * (0.5f * 3 * 0.15f)) << "the scale follows one frame behind";
        EXPECT_LE(c.shownScale, c.size);
    }
    // Without growth nothing moves the size away from 1, so the lag does not matter and the
    // tolerance can be tight.
    EXPECT_NEAR(settledCrosshair(1.0 / 60, 0).shownScale, 1, 1e-4f) << "no spread: the start size";
}

// The first row meets every condition for the overlay, and each later row takes away just one of
// them.
TEST(HudCrosshair, ScopeOverlayShowsTheWeaponsPictureOnlyWhenAimingAScope) {
    struct {
        const char* name;
        game::WeaponAimMode mode;
        const char* picture;
        bool aiming;
        bool shown;
    } const cases[] = {{"ScopeAimed", game::WeaponAimMode::Scope, "ScopeOverlay", true, true},
                       {"ScopeNoPicture", game::WeaponAimMode::Scope, "", true, false},
                       {"ScopeNotAiming", game::WeaponAimMode::Scope, "ScopeOverlay", false, false},
                       {"CameraApproach", game::WeaponAimMode::CameraApproach, "ScopeOverlay", true, false}};
    for (const auto& c : cases) {
        test::HudScene scene;
        scene.arm();
        scene.weapon->AimMode = c.mode;
        scene.weapon->ScopeTexture = c.picture;
        scene.player->IsAiming = c.aiming;
        scene.frame();
        EXPECT_EQ(scene.scope->gameObject().activeSelf(), c.shown) << c.name;
        // The sprite is compared only while the overlay is visible; what a hidden one holds is
        // left open.
        if (c.shown) {
            EXPECT_EQ(scene.scope->sprite, c.picture) << c.name;
        }
    }
}

// The rows also fix the precedence. hiddenOnDeath gives Hidden even while aiming; without it,
// aiming gives Unchanged even when driving; and driving hides the crosshair only if
// hiddenWhenDriving is set.
TEST(HudCrosshair, VisibilityRule) {
    using game::CrosshairVisibility;
    struct {
        bool hiddenWhenDriving, hiddenOnDeath, aiming, driving;
        CrosshairVisibility expected;
    } const cases[] = {{true, false, false, false, CrosshairVisibility::Shown},
                       {true, false, false, true, CrosshairVisibility::Hidden},
                       {true, false, true, true, CrosshairVisibility::Unchanged},
                       {true, true, true, false, CrosshairVisibility::Hidden},
                       {false, false, false, true, CrosshairVisibility::Unchanged},
                       {false, true, false, false, CrosshairVisibility::Hidden}};
    // On a failure the four flags print as digits in argument order, so the second row reads 1001.
    for (const auto& c : cases)
        EXPECT_EQ(game::crosshairVisibility(c.hiddenWhenDriving, c.hiddenOnDeath, c.aiming, c.driving), c.expected)
            << c.hiddenWhenDriving << c.hiddenOnDeath << c.aiming << c.driving;
}

}  // namespace
