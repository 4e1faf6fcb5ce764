// The gameplay scene on a fresh install: the real player stands at level 1's start with its camera rig, guns
// and HUD wired up, level 1 holds its gun pick-ups and as many breakable props as it has targets, breaking
// them all reveals its end point, and walking in there hands the player over to the gun shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/mode_selection_manager.h"
#include "flow/loading_handler.h"
#include "game_types.h"
#include "missions/metro_level_controller.h"
#include "missions/trigger_point.h"
#include "platform/anim/animation_system.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_system.h"
#include "player/cam_pivot_controller.h"
#include "player/game_manager_and_ui.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"
#include "weapons/destructible_object.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {
namespace {

// Loads the whole gameplay scene into a world of its own for each test and runs one 20 ms frame,
// so the tests look at objects that are running and not merely loaded. SetUp fills controller and
// player, which the tests then use without checking them again. The scene also writes to
// process-wide state (input, asset root, level index, prefs), which does not go away with the
// world, so TearDown puts it back by hand.
class GameplaySceneOnFoot : public testing::Test {
protected:
    void SetUp() override {
        // Opened before the load, so that anything reading prefs while the scene comes up sees the
        // empty folder.
        eng::prefs().open(store.path().string());  // no "CompletedLevel": level 1 is live
        // A static, so a mode chosen by an earlier test in the same process would otherwise carry
        // over into this load.
        ModeSelectionManager::modeno = 0;
        eng::registerEngineTypes();
        registerGameTypes();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown must not rely on controller or player being set.
        ASSERT_TRUE(eng::loadProjectSettings());
        eng::inputState().reset();
        eng::inputState().configure(eng::loadInputConfig());
        world.addSystem(tweens);
        // Spans the load and the first frame, so any line above Info level from either one fails
        // the test with its own text.
        eng::LogCapture capture;
        ASSERT_TRUE(loader.load("scenes/gameplay.json"));
        world.tick(0.02);
        for (const eng::LogLine& line : capture.lines())
            if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
        // Taken after the frame above; both pointers belong to objects of the world and dangle
        // once TearDown clears it.
        controller = Metro_LevelController::Instance.get();
        player = world.findObjectOfType<ThirdPersonController>();
        ASSERT_TRUE(controller && player);
    }
    void TearDown() override {
        // The objects go while the tween system is still attached, and the system is detached
        // while both it and the world exist: as members, tweens is destroyed before world.
        world.clear();
        world.removeSystem(tweens);
        // Statics again: the end point test leaves Levelindex at 3, which the next test would
        // inherit.
        LoadingHandler::Levelindex = 1;
        LoadingHandler::isgameplay = false;
        eng::inputState().reset();
        VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
        eng::setAssetRoot(savedRoot);
        eng::prefs().open(store.path().string());
    }

    // Level 1 is element 0, the one a Metro_Levelno of 0 stands for. Needs a controller with at
    // least one level, as front() on an empty list is undefined.
    const METRO_LevelInfo& firstLevel() const { return controller->Metro_Levels.front(); }
    template <class T>
    std::vector<T*> inFirstLevel() const {
        // The search starts at the level's own root object, so components elsewhere in the scene
        // are not counted.
        std::vector<T*> out;
        firstLevel().Level->getComponentsInChildren(out, true);
        return out;
    }

    test::TempFolder store;
    // Read when the fixture is constructed, which is before SetUp points the root at the project's
    // assets.
    std::string savedRoot = eng::assetRoot();
    // Declared ahead of the systems and the loader, which take it by reference: it is built before
    // them and destroyed after them.
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::AnimationSystem animation{world};
    eng::TweenSystem tweens;  // the end point's fade
    eng::SceneLoader loader{world};
    Metro_LevelController* controller = nullptr;
    ThirdPersonController* player = nullptr;
};

TEST_F(GameplaySceneOnFoot, ThePlayerStartsAtTheLiveLevelWithTheRigAndTheHud) {
    eng::GameObject& body = player->gameObject();
    EXPECT_EQ(body.tag(), "Player");
    // Compares addresses: the controller must hold this very object, not another one tagged
    // Player.
    EXPECT_EQ(controller->player.get(), &body);
    EXPECT_EQ(controller->Metro_Levelno, 0);
    const eng::Vec3 feet = body.transform().position(), start = firstLevel().PlayerPosition->transform().position();
    // The 5 cm leave room for whatever the one frame in SetUp moved.
    EXPECT_LT(eng::distance(feet, start), 0.05f) << "the level controller placed the player";

    const auto* rig = world.findObjectOfType<CamPivotController>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->mCamera);
    EXPECT_EQ(player->MyCamera.get(), rig->mCamera.get()) << "the rig's camera is the scene's only camera";
    EXPECT_EQ(rig->PlayerTarget.get(), player);
    EXPECT_LE(rig->mCamera->nearClipPlane, CamPivotController::kNearPlane);

    // One HUD controller: the input hub, the player and the rig all read the same touch-mode switch.
    std::vector<GameManagerAndUI*> huds;
    world.findObjectsOfType(huds);
    // ASSERT and not EXPECT, because front() below needs an element.
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(player->Game.get(), huds.front());
    EXPECT_EQ(huds.front()->PlayerCharacter.get(), player);
    const auto* hub = world.findObjectOfType<VXInputSystem>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->Game.get(), huds.front());
    const GameManagerAndUI& hud = *huds.front();
    EXPECT_TRUE(hud.MobileUIPanel && hud.MobileButtonsPanel && hud.MobileButtonsDrivingPanel);
    EXPECT_FALSE(hud.MobileUIPanel->getComponentInChildren<VXInputSystem>(true))
        << "hiding the touch panels in keyboard mode must not switch the input hub off";
}

// Ties three numberings together for each gun: its slot in Weapons, its WeaponSwitchID, and the
// position node it hangs under, looked up by WeaponPositionID. A gun moved to another slot without
// a new switch ID fails here.
TEST_F(GameplaySceneOnFoot, GunsInTheHandSitOnTheirAimPositionsAndOnlyThePistolIsUnlocked) {
    ASSERT_TRUE(player->WeaponPositions);
    const WeaponAimRotationCenter& holder = *player->WeaponPositions;
    ASSERT_EQ(player->Weapons.size(), 7u);
    for (std::size_t i = 0; i < player->Weapons.size(); ++i) {
        const Weapon* gun = player->Weapons[i].get();
        ASSERT_NE(gun, nullptr) << "slot " << i;
        EXPECT_EQ(gun->WeaponSwitchID, static_cast<int>(i)) << gun->WeaponName;
        // Slot 0 is the pistol, so the expected value is true there and false in slots 1 to 6.
        EXPECT_EQ(gun->Unlocked, i == 0) << gun->WeaponName;
        const eng::GameObject* node = holder.positionNode(gun->WeaponPositionID);
        ASSERT_NE(node, nullptr) << gun->WeaponName;
        EXPECT_EQ(gun->transform().parent(), &node->transform()) << gun->WeaponName;
        // Compares two yes/no answers, so it fails both for a scope gun without the overlay and
        // for an overlay named on a gun that has no scope.
        EXPECT_EQ(gun->AimMode == WeaponAimMode::Scope, gun->ScopeTexture == "ScopeOverlay") << gun->WeaponName;
    }
}

TEST_F(GameplaySceneOnFoot, TheLayerMasksSeeTheCityAndNotThePlayer) {
    // Turns a layer's name into its mask bit: a layer numbered 8 gives 1 << 8 = 256, and the &
    // with a mask is non-zero just when the mask holds that layer.
    const auto bit = [](const char* layer) { return 1 << eng::layerFromName(layer); };
    for (const char* layer : {"Default", "Terrain", "Walls"}) {
        EXPECT_TRUE(player->WhatIsGround & bit(layer)) << layer;
        EXPECT_TRUE(player->CrosshairHitMask & bit(layer)) << layer;
    }
    for (const char* layer : {"Player", "Weapon", "Bullet", "Trigger", "RoadNode"}) {
        // With its own layer in these masks the player could count as its own ground or as the
        // thing under its crosshair.
        EXPECT_FALSE(player->WhatIsGround & bit(layer)) << layer;
        EXPECT_FALSE(player->CrosshairHitMask & bit(layer)) << layer;
    }
    EXPECT_TRUE(player->CrosshairHitMask & bit("Enemy"));
    EXPECT_TRUE(player->IsGrounded) << "the start is on the block's ground";
    // Layer numbers this time, not bits, since layersCollide takes the two layers themselves.
    const int bullet = eng::layerFromName("Bullet"), body = eng::layerFromName("Player");
    EXPECT_FALSE(eng::projectSettings().physics.layersCollide(bullet, body)) << "its own bullets pass through it";
}

TEST_F(GameplaySceneOnFoot, BreakingEveryPropOfLevelOneRevealsTheEndPointThatLeadsToTheGunShop) {
    const eng::Vec3 start = firstLevel().PlayerPosition->transform().position();
    std::vector<Weapon*> pickups;
    for (Weapon* gun : inFirstLevel<Weapon>()) {
        // A gun in the level counts as a pick-up only if its object is on the Weapon layer; others
        // are passed over, not failed.
        if (gun->gameObject().layer() != eng::layerFromName("Weapon")) continue;
        pickups.push_back(gun);
        EXPECT_LT(eng::distance(gun->transform().position(), start), 5.0f) << gun->WeaponName;
    }
    EXPECT_EQ(pickups.size(), 2u);

    const std::vector<DestructibleObject*> props = inFirstLevel<DestructibleObject>();
    // The loop below relies on this match: with fewer props than targets the end point would not
    // appear, and with more it would appear before the last one broke.
    ASSERT_EQ(static_cast<int>(props.size()), firstLevel().missionTargets);
    ASSERT_FALSE(firstLevel().endPoint->activeSelf());
    // Checks before each break that the end point is still hidden, so with N props it is seen
    // hidden after 0 to N - 1 breaks, and the check after the loop sees it shown after N.
    for (std::size_t i = 0; i < props.size(); ++i) {
        EXPECT_FALSE(firstLevel().endPoint->activeSelf()) << "after " << i << " of " << props.size();
        props[i]->DestroyObject();
        // One frame per prop lets its destruction play out before the next. The pointers were
        // collected up front, so each is used once and not again after its own frame.
        world.tick(0.02);
    }
    EXPECT_EQ(controller->countDestroies, firstLevel().missionTargets);
    EXPECT_TRUE(firstLevel().endPoint->activeSelf());

    // Walking into the revealed end point fades the screen, then leaves for the gun shop.
    LoadingHandler::Levelindex = 1;
    // Puts the player straight onto the end point; the frames that follow let the trigger notice
    // it.
    player->transform().setPosition(firstLevel().endPoint->transform().position());
    eng::LogCapture noSceneManager;  // this world has none to open the loading screen with
    // 150 frames of 0.02 s are 3 s, at which the level index must not have changed yet.
    for (int step = 0; step < 150; ++step) world.tick(0.02);
    const auto* fade = firstLevel().endPoint->getComponent<TriggerPoint>()->fadeImage.get();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(LoadingHandler::Levelindex, 1) << "still fading after 3 s";
    // Another 75 frames bring the total to 4.5 s, so the hand-over has to fall between 3 s and 4.5
    // s.
    for (int step = 0; step < 75; ++step) world.tick(0.02);
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    EXPECT_EQ(LoadingHandler::Levelindex, 3);
    EXPECT_FALSE(LoadingHandler::isgameplay);
}

}  // namespace
}  // namespace game
