// The feedback beyond the basic HUD: the hit marker and its tick, the low-health vignette, the
// damage-direction cue, the screen-edge placement of markers and the end-point arrow.
#include <gtest/gtest.h>

#include <string>

#include "hud_scene.h"
#include "missions/metro_level_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "player/hud_damage_cue.h"
#include "player/hud_end_point_marker.h"
#include "player/hud_hit_marker.h"
#include "player/hud_rules.h"

namespace {

// A hit sets the marker's alpha to 1 on the next frame and the alpha then falls back to 0. The
// scene's crosshair image is borrowed as the marker, so its alpha tells which stage the flash is
// in.
TEST(HudHitMarker, AHitFlashesTheMarkerAndTicksThenItFadesOnRealTime) {
    test::HudScene scene;
    auto* marker = scene.canvas->addComponent<game::HudHitMarker>();
    auto* audio = scene.canvas->addComponent<eng::AudioSource>();
    marker->Marker = scene.crosshair;
    scene.frame();
    EXPECT_EQ(scene.crosshair->color.a, 0) << "hidden until a hit";
    EXPECT_FALSE(audio->isPlaying());

    // The call is static and takes no component, so it only leaves a notice that the marker picks
    // up in its next frame. Nothing changes on screen until then.
    game::HudHitMarker::notifyHit();
    eng::Time::setTimeScale(0);  // feedback still runs while paused
    scene.frame();
    EXPECT_EQ(scene.crosshair->color.a, 1);
    EXPECT_TRUE(audio->isPlaying());
    // run() takes whole frames of 1/60 s, so 0.125 s becomes eight frames, about 0.133 s. The
    // tolerance of 0.07 leaves room for that overshoot.
    scene.run(0.125);
    EXPECT_NEAR(scene.crosshair->color.a, 0.5f, 0.07f);
    // Twelve more frames bring the total to about 0.33 s. The comparison is exact, so the fade has
    // to stop at zero and not run on below it.
    scene.run(0.2);
    EXPECT_EQ(scene.crosshair->color.a, 0);
}

// Alpha grows linearly as health falls from the threshold to zero. With threshold 35 and maximum
// 0.6, a health of 17.5 is halfway down and gives 0.6 x (1 - 17.5 / 35) = 0.3. Health below zero
// is held at the maximum.
TEST(HudVignette, ClearAboveTheThresholdAndFullAtZeroHealth) {
    struct {
        float health, alpha;
    } const cases[] = {{100, 0}, {35, 0}, {17.5f, 0.3f}, {0, 0.6f}, {-10, 0.6f}};
    for (const auto& c : cases) EXPECT_NEAR(game::lowHealthVignetteAlpha(c.health, 35, 0.6f), c.alpha, 1e-5f) << c.health;
}

// A point outside the area moves from the centre (100, 50) along its own direction until it meets
// the border, so (400, 50) ends at (200, 50). With negative z the projected point is mirrored
// through the centre first: (150, 50) becomes (50, 50) and goes left. A point behind on the exact
// centre has no direction and falls to the bottom edge.
TEST(HudEdgeMarker, OnScreenPointsStayAndOthersGoToTheBorderOnTheirSide) {
    const eng::Rect area{0, 0, 200, 100};
    struct {
        const char* name;
        eng::Vec3 point;
        eng::Vec2 expected;
    } const cases[] = {{"Inside", {50, 20, 5}, {50, 20}},
                       {"RightOfScreen", {400, 50, 5}, {200, 50}},
                       {"AboveScreen", {100, 300, 5}, {100, 100}},
                       {"BehindOnTheRightShowsLeft", {150, 50, -5}, {0, 50}},
                       {"StraightBehind", {100, 50, -5}, {100, 0}}};
    for (const auto& c : cases) {
        const eng::Vec2 at = game::edgeMarkerPosition(c.point, area);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.name;
    }
}

// A camera at the origin looking along +Z, and a marker image on the HUD canvas.
struct CueScene : test::HudScene {
    CueScene() {
        eng::GameObject& cam = world.createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<eng::Camera>();
        cue = canvas->addComponent<game::HudDamageCue>();
        eng::GameObject& dir = world.createObject("DamageDirection", &canvas->transform());
        dir.addComponent<eng::RectTransform>();
        direction = dir.addComponent<eng::Image>();
        cue->DamageDirection = direction;
        // The health bar image stands in as the vignette, which lets the tests read the vignette's
        // alpha from the scene's existing member.
        cue->Vignette = healthBar;
        cue->PlayerCharacter = player;
    }
    game::HudDamageCue* cue = nullptr;
    eng::Image* direction = nullptr;
};

TEST(HudDamageCue, AHealthDropPointsAtTheNearestThreatsSide) {
    CueScene scene;
    eng::GameObject& enemy = scene.world.createObject("Enemy");
    enemy.setTag("Enemy");
    // The enemy is about 84 degrees to the right of the camera's forward axis, since 20 / 2 is a
    // tangent of 10.
    enemy.transform().setPosition({20, 0, 2});  // ahead but far to the right: off screen
    // This frame lets the cue see the starting health. Without it the change to 80 would have no
    // earlier value to be a drop from.
    scene.frame();
    EXPECT_EQ(scene.direction->color.a, 0);
    scene.player->Health = 80;
    scene.frame();
    EXPECT_EQ(scene.direction->color.a, 1);
    const auto* rect = scene.direction->getComponent<eng::RectTransform>();
    EXPECT_GT(rect->anchoredPosition.x, 1280 - 2 * scene.cue->EdgeMargin) << "at the right edge";
    EXPECT_EQ(scene.healthBar->color.a, 0) << "80 is not low health";
    scene.player->Health = 10;
    scene.frame();
    EXPECT_GT(scene.healthBar->color.a, 0.4f);
}

TEST(HudDamageCue, NoThreatInRangeLeavesTheMarkerHidden) {
    CueScene scene;
    eng::GameObject& far = scene.world.createObject("FarEnemy");
    far.setTag("Enemy");
    // The health still drops below, so distance alone is what keeps the marker hidden here.
    far.transform().setPosition({500, 0, 0});
    scene.frame();
    scene.player->Health = 50;
    scene.frame();
    EXPECT_EQ(scene.direction->color.a, 0);
}

TEST(HudEndPointMarker, HiddenUntilTheEndPointIsShownThenHangsOverIt) {
    CueScene scene;
    eng::GameObject& level = scene.world.createObject("Level0");
    eng::GameObject& end = scene.world.createObject("EndPoint", &level.transform());
    end.transform().setPosition({0, 0, 30});
    end.setActive(false);
    auto* controller = scene.world.createObject("LevelController").addComponent<game::Metro_LevelController>();
    controller->setEnabled(false);  // only its level list is needed
    controller->Metro_Levels.push_back({&level, &end, 1, nullptr});
    // The disabled controller is published by hand so that the marker can reach its level list
    // through the static pointer.
    game::Metro_LevelController::Instance = controller;
    auto* marker = scene.canvas->addComponent<game::HudEndPointMarker>();
    marker->Arrow = scene.crosshair;
    marker->Distance = scene.weaponName;
    marker->Player = &scene.player->gameObject();
    // The weapon name text is borrowed for the distance, so the HUD must not write the rifle's
    // name into it.
    scene.hud->DisplayWeaponInformation = false;
    scene.frame();
    EXPECT_FALSE(scene.crosshair->gameObject().activeSelf());

    end.setActive(true);
    scene.frame();
    EXPECT_TRUE(scene.crosshair->gameObject().activeSelf());
    const auto* rect = scene.crosshair->getComponent<eng::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, 640, 1) << "straight ahead: the screen's middle";
    EXPECT_GT(rect->anchoredPosition.y, 360) << "above the trigger";
    EXPECT_EQ(scene.weaponName->text, "30 m");
    // The controller dies with the scene, so the static pointer must be cleared before later tests
    // run. The checks above are all EXPECT, which do not return early, so a failed one still
    // reaches this line.
    game::Metro_LevelController::Instance = nullptr;
}

}  // namespace
