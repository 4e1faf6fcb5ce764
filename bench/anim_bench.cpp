// A street of 60 animated police officers: the player's controller with both layers at full weight, foot
// IK and a look-at on every body, the bone writes, every body's skinning matrices and bounds (the renderer
// front end over a null backend; no camera, since listing the cameras allocates today), and each body's 11
// kinematic ragdoll bodies following its bones in the physics world. One frame must stay under 2 ms on one
// core and allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/engine_types.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace {

constexpr int kCharacters = 60;
constexpr int kRagdollBodies = 11;  // per character
constexpr double kFrame = 1.0 / 60;

// Lifts both feet a little off where the clip puts them and looks at a point ahead, every frame.
class StreetIK : public eng::Component {
public:
    eng::Animator* animator = nullptr;

    void onAnimatorIK(int /*layer*/) override {
        for (eng::AvatarIKGoal foot : {eng::AvatarIKGoal::LeftFoot, eng::AvatarIKGoal::RightFoot}) {
            animator->setIKPosition(foot, animator->getIKPosition(foot) + eng::Vec3{0, 0.02f, 0});
            animator->setIKPositionWeight(foot, 1);
        }
        animator->setLookAtPosition(transform().position() + transform().forward() * 5 + eng::Vec3{1, 1.6f, 0});
        animator->setLookAtWeight(1, 0.3f, 1);
    }
};

struct Street {
    eng::LogCapture quiet;
    eng::World world;
    eng::AnimationSystem animation{world};
    eng::PhysicsWorld physics{world};
    std::unique_ptr<eng::RenderDevice> device = eng::createRenderDevice(eng::RenderBackendKind::Null, 1280, 720);
    eng::RenderSystem render{world, *device};
    eng::SceneLoader loader{world};

    Street() {
        eng::registerEngineTypes();
        world.addSystem(render);
        if (eng::loadProjectSettings()) physics.setCollisionMatrix(eng::projectSettings().physics.layerCollisions);
        eng::GameObject* prototype = loader.loadTemplate("templates/police_officer.json");
        auto controller = eng::Asset<eng::AnimatorController>::load("anim/player_controller.json");
        if (!prototype || !controller) {
            std::fprintf(stderr, "anim_bench: the police officer template or its controller is missing\n");
            std::exit(1);
        }
        controller = controller.copy();
        controller->layers[0].ikPass = true;
        for (int i = 0; i < kCharacters; ++i) {
            eng::GameObject& body = world.instantiate(*prototype);
            body.transform().setPosition({static_cast<float>(i % 10) * 1.5f - 7, 0, static_cast<float>(i / 10) * 2.0f});
            auto* animator = body.getComponent<eng::Animator>();
            animator->controller = controller;
            animator->rebind();
            animator->setLayerWeight(1, 1);
            animator->setBool("armed", true);
            animator->setFloat("vertical", 0.5f + 0.008f * static_cast<float>(i));
            animator->setFloat("velocity", 1);
            animator->speed = 0.9f + 0.004f * static_cast<float>(i);  // out of step with each other
            body.addComponent<StreetIK>()->animator = animator;
        }
        for (int i = 0; i < 120; ++i) world.tick(kFrame);
        std::vector<eng::Rigidbody*> bodies;
        for (const auto& object : world.objects())
            if (auto* body = object->getComponent<eng::Rigidbody>(); body && object->activeInHierarchy())
                bodies.push_back(body);
        const auto kinematic = std::count_if(bodies.begin(), bodies.end(), [](auto* b) { return b->isKinematic(); });
        if (bodies.size() != kCharacters * kRagdollBodies || kinematic != static_cast<long>(bodies.size())) {
            std::fprintf(stderr, "anim_bench: expected %d kinematic ragdoll bodies, found %zu (%ld kinematic)\n",
                         kCharacters * kRagdollBodies, bodies.size(), static_cast<long>(kinematic));
            std::exit(1);
        }
    }
    ~Street() {
        world.clear();
        world.removeSystem(render);
    }
};

void BM_SixtyAnimatedCharacters(benchmark::State& state) {
    Street street;
    const std::size_t before = bench::allocationCount.load();
    for (auto _ : state) street.world.tick(kFrame);
    if (bench::allocationCount.load() != before) {
        std::fprintf(stderr, "BM_SixtyAnimatedCharacters: %zu allocations\n", bench::allocationCount.load() - before);
        bench::allocationFault = true;
    }
    state.counters["characters"] = kCharacters;
    state.counters["ragdollBodies"] = kCharacters * kRagdollBodies;
}
BENCHMARK(BM_SixtyAnimatedCharacters)->Unit(benchmark::kMillisecond);

}  // namespace
