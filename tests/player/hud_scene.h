/*
 * Provides a ready HUD world that tests use directly or extend by deriving from it. The
 * constructor first points the process-wide services (clock, screen, preferences, input, asset
 * root) at test values, then creates the objects and finally wires them into the HUD component. No
 * frame runs during construction, so a test can still add components or change fields before its
 * first frame() or run(). The destructor empties the world before it restores the shared state, so
 * no scene object is left to act on the restored values.
 */
#pragma once
// A HUD canvas built in code around a player and a weapon whose state the tests set by hand (both
// components disabled, so only the HUD runs). Screen 1280 x 720, no canvas scaler: canvas units are
// pixels. The time scale, the listener volume and the loading hand-off record are put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/temp_folder.h"
#include "flow/loading_handler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registration.h"
#include "player/game_manager_and_ui.h"
#include "player/hud_types.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"
#include "weapons/weapon.h"

namespace test {

class HudScene {
public:
    HudScene() {
        eng::resetClock();
        eng::registerUiTypes();
        game::registerHudTypes();
        eng::setScreenSize(1280, 720);
        // Preferences go to a temporary folder, so a test starts with an empty store and leaves
        // the user's own settings alone.
        eng::prefs().open(store_.path().string());
        eng::inputState().reset();
        eng::inputState().configure(eng::loadInputConfig());
        // Key events queued by pressKey() are handled when the world ticks this system.
        world.addSystem(inputSystem);
        std::filesystem::create_directories(assets_.path() / "scenes");
        // A minimal loading scene gives the build list below a real file to open. The asset root
        // moves to this temporary folder, so other assets are not found there.
        assets_.write("scenes/loading.json", R"({"objects": [{"name": "Loading"}]})");
        eng::setAssetRoot(assets_.path().string());
        scenes.setBuildList({{6, game::kLoadingSceneName, "scenes/loading.json"}});

        canvas = &world.createObject("HUD");
        canvas->addComponent<eng::Canvas>();
        canvas->addComponent<eng::RectTransform>();
        hud = canvas->addComponent<game::GameManagerAndUI>();
        allUi = &child(*canvas, "All_UI");
        crosshair = child(*allUi, "Crosshair").addComponent<eng::Image>();
        scope = child(*allUi, "Scope").addComponent<eng::Image>();
        weaponName = child(*allUi, "WeaponName").addComponent<eng::Text>();
        bulletsCount = child(*allUi, "BulletsCount").addComponent<eng::Text>();
        healthBar = child(*allUi, "HealthBar").addComponent<eng::Image>();
        healthBar->type = eng::ImageType::Filled;
        interactText = child(*allUi, "InteractText").addComponent<eng::Text>();
        // The pause panel and the touch controls hang from the canvas, not from All_UI, so hiding
        // All_UI does not take them with it.
        pausePanel = &child(*canvas, "PausePanel");
        pausePanel->setActive(false);
        mobileUi = &child(*canvas, "MobileUIPanel");
        touch = &child(*mobileUi, "Touch");
        touch->addComponent<game::Touchfield>();
        walkingPanel = &child(*mobileUi, "MobileButtonsPanel");
        drivingPanel = &child(*mobileUi, "MobileButtonsDrivingPanel");

        eng::GameObject& playerObject = world.createObject("Player");
        player = playerObject.addComponent<game::ThirdPersonController>();
        player->setEnabled(false);
        eng::GameObject& gun = world.createObject("Rifle", &playerObject.transform());
        weapon = gun.addComponent<game::Weapon>();
        weapon->setEnabled(false);
        weapon->WeaponName = "Rifle";

        hud->PlayerCharacter = player;
        hud->All_UI = allUi;
        hud->MobileUIPanel = mobileUi;
        hud->MobileButtonsPanel = walkingPanel;
        hud->MobileButtonsDrivingPanel = drivingPanel;
        hud->PausePanel = pausePanel;
        hud->InteractText = interactText;
        hud->Crosshair = crosshair;
        hud->Scope = scope;
        hud->WeaponName = weaponName;
        hud->BulletsCount = bulletsCount;
        hud->HealthBar = healthBar;
        // All four display switches start on. A test that borrows one of the texts or images for
        // another component may have to turn its switch off.
        hud->ShowInteractText = hud->ScaleCrosshairWithPrecision = hud->DisplayWeaponInformation = hud->DisplayHeatlhBar = true;
    }
    ~HudScene() {
        // The objects go first, while the input system, audio and preferences they may use still
        // exist.
        world.clear();
        world.removeSystem(inputSystem);
        eng::inputState().reset();
        eng::Time::setTimeScale(1);
        eng::AudioSystem::setListenerVolume(1);
        // The hand-off record is static, so a value set by one test would otherwise be seen by the
        // next.
        game::LoadingHandler::Levelindex = savedIndex_;
        game::LoadingHandler::isgameplay = savedStyle_;
        eng::setAssetRoot(savedRoot_);
        eng::setScreenSize(savedScreen_.width, savedScreen_.height);
        // The temporary folder still exists here, because members are destroyed after this body
        // has finished.
        eng::prefs().open(store_.path().string());  // forget what the test wrote
        eng::resetClock();
    }

    void frame(double seconds = 1.0 / 60) { world.tick(seconds); }
    // Runs whole steps until the time is covered: 0.125 s at 1/60 takes eight frames, not seven
    // and a half. The 1e-9 keeps rounding in the running sum from adding a frame when the time is
    // an exact multiple. Zero or negative seconds run nothing, and the step must be positive or
    // the loop never ends.
    void run(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) frame(step);
    }
    // Both fields are set together, so the player never counts as armed without a weapon to read
    // the name and bullets from.
    void arm() {
        player->IsArmed = true;
        player->WeaponInUse = weapon;
    }
    // Press and release are queued together and take effect no earlier than the next frame. A key
    // that has to stay down needs its own event.
    static void pressKey(eng::KeyCode key) {
        eng::inputState().queue(eng::KeyEvent{key, true});
        eng::inputState().queue(eng::KeyEvent{key, false});
    }

    // Declared before the world and so destroyed after it.
    eng::AudioSystem audio{eng::AudioBackendKind::Null};  // holds the listener volume
    eng::World world;
    // Declared after the world and so destroyed before it, which is why the destructor takes it
    // out of the world first.
    eng::InputSystem inputSystem{eng::inputState()};
    eng::SceneManager scenes{world};
    eng::GameObject* canvas = nullptr;
    eng::GameObject* allUi = nullptr;
    eng::GameObject* pausePanel = nullptr;
    eng::GameObject* mobileUi = nullptr;
    eng::GameObject* touch = nullptr;
    eng::GameObject* walkingPanel = nullptr;
    eng::GameObject* drivingPanel = nullptr;
    game::GameManagerAndUI* hud = nullptr;
    game::ThirdPersonController* player = nullptr;
    game::Weapon* weapon = nullptr;
    eng::Image* crosshair = nullptr;
    eng::Image* scope = nullptr;
    eng::Image* healthBar = nullptr;
    eng::Text* weaponName = nullptr;
    eng::Text* bulletsCount = nullptr;
    eng::Text* interactText = nullptr;

private:
    // Gives the new object a RectTransform, which a plain createObject() call does not add here.
    // It is private, so derived scenes add theirs by hand.
    eng::GameObject& child(eng::GameObject& parent, std::string name) {
        eng::GameObject& o = world.createObject(std::move(name), &parent.transform());
        o.addComponent<eng::RectTransform>();
        return o;
    }

    TempFolder assets_, store_;
    // These initialisers run before the constructor body, so they hold the values from before the
    // scene changed them.
    std::string savedRoot_ = eng::assetRoot();
    eng::ScreenInfo savedScreen_ = eng::screen();
    int savedIndex_ = game::LoadingHandler::Levelindex;
    bool savedStyle_ = game::LoadingHandler::isgameplay;
};

}  // namespace test
