#pragma once
// A small scene for the camera rig: the input hub in keyboard mode (look input as scripted "Mouse X" /
// "Mouse Y" values), a player character used as a puppet (disabled, so only its public flags matter and
// the tests set them), its spine bone 1.4 m above the feet, and the rig with its camera as a child. A fresh
// preference store and a fresh clock for every scene.
#include <gtest/gtest.h>

#include <string>

#include "../platform/temp_folder.h"
#include "input_hub_scene.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/cam_pivot_controller.h"
#include "player/camera_types.h"
#include "player/game_manager_and_ui.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"

namespace test {

inline constexpr eng::Vec3 kSpineHeight{0, 1.4f, 0};
inline constexpr float kRigTargetHeight = 0.2f;
inline constexpr int kWallLayer = 9;

class CameraRigScene {
public:
    CameraRigScene() : savedRoot_(eng::assetRoot()) {
        eng::resetClock();
        eng::prefs().open(store_.path().string());
        eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
        game::registerCameraTypes();
        test::addInputHub(world, inputSystem);

        eng::GameObject& body = world.createObject("Player");
        player = body.addComponent<game::ThirdPersonController>();
        player->setEnabled(false);
        eng::GameObject& spineBone = world.createObject("Spine", &body.transform());
        spineBone.transform().setLocalPosition(kSpineHeight);
        player->HumanoidSpine = &spineBone;
        spine = &spineBone;

        eng::GameObject& pivot = world.createObject("Pivot");
        rig = pivot.addComponent<game::CamPivotController>();
        rig->TargetHeight = kRigTargetHeight;
        eng::GameObject& view = world.createObject("Camera", &pivot.transform());
        camera = view.addComponent<eng::Camera>();
    }
    ~CameraRigScene() {
        world.clear();
        world.removeSystem(inputSystem);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());  // drop what the test wrote
        eng::resetClock();
    }
    CameraRigScene(const CameraRigScene&) = delete;
    CameraRigScene& operator=(const CameraRigScene&) = delete;

    // Look input held until changed: per-frame amounts, as the mouse gives them.
    static void look(float x, float y) {
        eng::inputState().queue(eng::AxisEvent{"Mouse X", x});
        eng::inputState().queue(eng::AxisEvent{"Mouse Y", y});
    }
    static void key(eng::KeyCode code, bool pressed) { eng::inputState().queue(eng::KeyEvent{code, pressed}); }

    void frame(double dt = kFrame) { world.tick(dt); }
    void run(double seconds, double dt = kFrame) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }

    // A static box on the wall layer.
    eng::GameObject& wall(eng::Vec3 centre, eng::Vec3 size) {
        eng::GameObject& o = world.createObject("Wall");
        o.setLayer(kWallLayer);
        o.transform().setPosition(centre);
        o.addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }

    eng::Vec3 cameraPosition() const { return camera->transform().position(); }
    eng::Vec3 pivotPosition() const { return rig->transform().position(); }

    static constexpr double kFrame = 1.0 / 60;
    eng::LogCapture quiet;  // the hub warns once per missing on-screen control
    TempFolder store_;
    std::string savedRoot_;
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::InputSystem inputSystem{eng::inputState()};
    game::ThirdPersonController* player = nullptr;
    eng::GameObject* spine = nullptr;
    game::CamPivotController* rig = nullptr;
    eng::Camera* camera = nullptr;
};

inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace test
