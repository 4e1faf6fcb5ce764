// The authored HUD over a tiny 3D scene, drawn by the offscreen OpenGL ES backend (skipped where no GL
// exists): on a phone-shaped screen with a notch inset, the crosshair sits at the middle, the health bar
// and texts stay inside the safe area, and the world underneath still shows. With METRO_HUD_SCREENSHOT set
// to a file path the frame is also written there as a PNG, for looking at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/app/engine_types.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/core/prefs.h"
#include "platform/render/render_device.h"
#include "platform/render/render_resolution.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_system.h"
#include "player/game_manager_and_ui.h"
#include "player/hud_hit_marker.h"
#include "player/third_person_controller.h"
#include "../platform/render_scene.h"
#include "../platform/temp_folder.h"
#include "weapons/weapon.h"

namespace {

constexpr int kWidth = 1200, kHeight = 540;  // 20:9, a phone held sideways
constexpr float kNotch = 60;                 // the left edge's cut-out

class HudScreenshot : public testing::Test {
protected:
    void SetUp() override {
        eng::registerEngineTypes();
        eng::prefs().open(store.path().string());
        eng::setScreenSize(kWidth, kHeight);
        eng::setSafeAreaInsets({kNotch, 0, 0, 0});
        eng::LogCapture quiet;
        device = eng::createRenderDevice(eng::RenderBackendKind::Offscreen, kWidth, kHeight);
        if (device->kind() != eng::RenderBackendKind::Offscreen) GTEST_SKIP() << "no EGL / OpenGL ES 3.0 here";
        world.addSystem(input);
        world.addSystem(ui);
        render = std::make_unique<eng::RenderSystem>(world, *device);
        render->setOverlay(&ui.drawList());
        world.addSystem(*render);
    }
    void TearDown() override {
        world.clear();
        if (render) world.removeSystem(*render);
        world.removeSystem(ui);
        world.removeSystem(input);
        eng::setSafeAreaInsets({});
        eng::clearRenderResolution();
        eng::prefs().open(store.path().string());  // forget the stored resolution
        eng::setScreenSize(saved_.width, saved_.height);
    }
    eng::Color32 at(int x, int y) const { return image.at(x, kHeight - 1 - y); }

    eng::ScreenInfo saved_ = eng::screen();
    test::TempFolder store;
    test::SourceAssets assets;
    std::unique_ptr<eng::RenderDevice> device;
    eng::World world;
    eng::InputSystem input{eng::inputState()};
    eng::UiSystem ui{world};
    std::unique_ptr<eng::RenderSystem> render;
    eng::PixelImage image;
};

TEST_F(HudScreenshot, HudOverASmallStreetInsideTheSafeArea) {
    eng::Camera& camera = test::addCamera(world, {0, 1.6f, -6}, {0, 1, 0});
    camera.gameObject().setTag("MainCamera");
    camera.backgroundColor = {0.45f, 0.62f, 0.85f, 1};
    world.createObject("Sun").addComponent<eng::Light>()->intensity = 1.1f;
    world.findObjectOfType<eng::Light>()->transform().setRotation(eng::euler(50, 30, 0));
    test::addCube(world, "Street", {0, -0.5f, 10}, test::coloured({0.3f, 0.3f, 0.32f, 1})).transform().setLocalScale({14, 1, 40});
    test::addCube(world, "Crate", {1.5f, 0.5f, 2}, test::coloured({0.6f, 0.42f, 0.2f, 1}));
    test::addCube(world, "Wall", {-5, 2, 8}, test::coloured({0.7f, 0.65f, 0.6f, 1})).transform().setLocalScale({1, 4, 12});

    eng::GameObject& body = world.createObject("Player");
    auto* player = body.addComponent<game::ThirdPersonController>();
    player->setEnabled(false);  // only its state is shown
    auto* gun = world.createObject("Pistol", &body.transform()).addComponent<game::Weapon>();
    gun->setEnabled(false);
    gun->WeaponName = "Pistol";
    gun->BulletsAmounts = 7;
    gun->TotalBullets = 35;
    gun->ShotErrorProbability = 0.3f;
    player->Health = 62;
    player->IsArmed = true;
    player->WeaponInUse = gun;
    player->ToPickupWeapon = true;

    eng::LogCapture log;
    eng::SceneLoader loader(world);
    ASSERT_TRUE(loader.load("templates/game_hud.json"));
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0) << "the template loads cleanly";
    auto* hud = world.findObjectOfType<game::GameManagerAndUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->PlayerCharacter.get(), nullptr) << "found at start";
    for (int i = 0; i < 30; ++i) world.tick(1.0 / 60);
    game::HudHitMarker::notifyHit();
    world.tick(1.0 / 60);
    ASSERT_TRUE(device->readPixels(image));
    if (const char* path = std::getenv("METRO_HUD_SCREENSHOT")) {
        EXPECT_TRUE(eng::writePNG(path, image));
    }

    EXPECT_EQ(hud->PlayerCharacter.get(), player);
    const eng::Color32 middle = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 200) << "the crosshair's dot (and the red hit marker around it)";
    // The health bar's green fill, just inside the safe area's left edge at the top.
    const float unit = kHeight / 1080.0f;
    const eng::Color32 bar = at(static_cast<int>(kNotch + 60 * unit), static_cast<int>(kHeight - 55 * unit));
    EXPECT_GT(bar.g, 150);
    EXPECT_LT(bar.r, 120);
    const eng::Color32 notch = at(static_cast<int>(kNotch / 2), static_cast<int>(kHeight - 55 * unit));
    EXPECT_GT(notch.b, notch.g) << "nothing of the HUD under the notch: sky";
}

}  // namespace
