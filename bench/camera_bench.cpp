// The camera rig's own cost per frame: the look step and the after-frame placement (follow, framing, one
// wall line test among a block of houses, the close-camera check over the player's meshes), with the
// player circling and the view turning.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"

namespace {

struct RigScene {
    eng::LogCapture quiet;
    eng::World world;
    eng::PhysicsWorld physics{world};
    game::ThirdPersonController* player = nullptr;
    game::CamPivotController* rig = nullptr;

    RigScene() {
        for (int i = 0; i < 24; ++i) {  // houses around the block, on the camera's obstacle layer
            const float a = static_cast<float>(i) * 0.2618f;
            eng::GameObject& house = world.createObject("House");
            house.setLayer(9);
            house.transform().setPosition({12 * std::cos(a), 5, 12 * std::sin(a)});
            house.addComponent<eng::BoxCollider>()->setSize({6, 10, 6});
        }
        eng::GameObject& body = world.createObject("Player");
        player = body.addComponent<game::ThirdPersonController>();
        player->setEnabled(false);  // a puppet: the benchmark moves it
        for (int i = 0; i < 12; ++i) {  // limbs
            eng::GameObject& limb = world.createObject("Limb", &body.transform());
            limb.transform().setLocalPosition({0, 0.15f * static_cast<float>(i), 0});
            limb.addComponent<eng::MeshRenderer>();
        }
        player->HumanoidSpine = &body.transform().child(8)->gameObject();
        eng::GameObject& pivot = world.createObject("Pivot");
        rig = pivot.addComponent<game::CamPivotController>();
        rig->CameraCollisionLayer = 1 << 9;
        world.createObject("Camera", &pivot.transform()).addComponent<eng::Camera>();
        for (int i = 0; i < 10; ++i) frame(i);
    }
    ~RigScene() { world.clear(); }

    void frame(int i) {
        const float a = static_cast<float>(i) * 0.01f;
        const eng::Vec3 at{8 * std::cos(a), 0, 8 * std::sin(a)};
        player->transform().setPositionAndRotation(at, eng::euler({0, -a * 57.3f, 0}));
        world.tick(1.0 / 60);
    }
};

void BM_CameraRigFrame(benchmark::State& state) {
    RigScene scene;
    int i = 0;
    for (auto _ : state) {
        scene.rig->rotY += 0.5f;
        scene.player->transform().setPosition({8 * std::cos(0.01f * static_cast<float>(++i)), 0, 0});
        scene.rig->update();
        scene.rig->lateUpdate();
    }
}
BENCHMARK(BM_CameraRigFrame);

}  // namespace
