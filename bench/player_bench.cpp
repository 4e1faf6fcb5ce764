// The player character's own cost per frame: its per-frame logic (input, ground box, wall ray,
// rotation, footsteps) and one physics step's logic (slope ray, speed blend, step probes), walking and
// running in circles on a small block with a wall, a kerb and a slope; and a whole frame of that scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "player/game_manager_and_ui.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"

namespace {

constexpr double kFrame = 1.0 / 60;

eng::AnimatorController locomotionController() {
    eng::AnimatorController c;
    for (const char* f : {"vertical", "horizontal", "velocity", "bodyrotation"})
        c.parameters.push_back({f, eng::AnimatorParameterType::Float});
    for (const char* b : {"crouched", "isgrounded", "jumping", "running", "armed"})
        c.parameters.push_back({b, eng::AnimatorParameterType::Bool});
    c.parameters.push_back({"roll", eng::AnimatorParameterType::Trigger});
    eng::AnimationClip clip;
    clip.length = 1;
    clip.loop = true;
    clip.prepare();
    eng::AnimatorState state;
    state.name = "Move";
    state.clip = eng::Asset<eng::AnimationClip>::create(std::move(clip));
    eng::AnimatorLayer base;
    base.states = {state};
    eng::AnimatorLayer armed = base;
    armed.weight = 0;
    c.layers = {base, armed};
    return c;
}

// Every axis and button the input hub reads, without keys: the benchmark scripts their values.
eng::InputConfig inputConfig() {
    eng::InputConfig config;
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Crouch"})
        config.axes.push_back({.name = axis});
    for (const char* button : {"Fire1", "Fire2", "Jump", "Run", "Roll", "Crouch", "Reload", "Interact", "Next", "Previous"})
        config.buttons.push_back({.name = button});
    return config;
}

struct PlayerScene {
    eng::LogCapture quiet;  // the hub warns once per missing on-screen control
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::AnimationSystem animation{world};
    eng::InputSystem input{eng::inputState()};
    game::ThirdPersonController* player = nullptr;

    PlayerScene() {
        eng::inputState().reset();
        eng::inputState().configure(inputConfig());
        world.addSystem(input);
        eng::GameObject& hub = world.createObject("Hub");
        hub.addComponent<game::GameManagerAndUI>();
        hub.addComponent<game::VXInputSystem>();
        world.createObject("Camera").addComponent<eng::Camera>()->transform().setPosition({0, 2, -4});

        box("Floor", {0, -0.5f, 0}, {100, 1, 100}).setTag("street");
        box("Wall", {0, 1.5f, 6}, {8, 3, 0.5f}, {}, 9);
        box("Kerb", {-5, 0.1f, 0}, {2, 0.2f, 8});
        box("Slope", {5, 0, 0}, {4, 1, 8}, {0, 0, 50});
        for (int i = 0; i < 24; ++i) {  // buildings around the block
            const float a = static_cast<float>(i) * 0.2618f;
            box("House", {30 * std::cos(a), 5, 30 * std::sin(a)}, {6, 10, 6});
        }

        eng::GameObject& body = world.createObject("Player");
        body.setLayer(10);
        auto* capsule = body.addComponent<eng::CapsuleCollider>();
        capsule->setRadius(0.25f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        capsule->setMaterial({.dynamicFriction = 0, .staticFriction = 0, .frictionCombine = eng::CombineMode::Minimum});
        body.addComponent<eng::Rigidbody>()->setMass(120);
        body.addComponent<eng::Animator>()->controller = eng::Asset<eng::AnimatorController>::create(locomotionController());
        body.addComponent<eng::AudioSource>()->playOnAwake = false;
        player = body.addComponent<game::ThirdPersonController>();
        player->WhatIsGround = 1 | (1 << 9);
        player->FootstepAudioClips = {{"street", {eng::AudioClip::silent("left"), eng::AudioClip::silent("right")}},
                                      {"street", {eng::AudioClip::silent("scuff")}}};
        eng::inputState().queue(eng::ButtonEvent{"Run", true});
        for (int i = 0; i < 60; ++i) frame(i);
    }
    ~PlayerScene() {
        world.clear();
        world.removeSystem(input);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
    }

    eng::GameObject& box(const char* name, eng::Vec3 centre, eng::Vec3 size, eng::Vec3 euler = {}, int layer = 0) {
        eng::GameObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPositionAndRotation(centre, eng::euler(euler));
        o.addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }
    // Steers in a slow circle, so the heading, the lean and the probes keep changing.
    void frame(int i) {
        const float a = static_cast<float>(i) * 0.01f;
        eng::inputState().queue(eng::AxisEvent{"Horizontal", std::sin(a)});
        eng::inputState().queue(eng::AxisEvent{"Vertical", std::cos(a)});
        world.tick(kFrame);
    }
};

// The controller's own work for one frame and one physics step (at 60 fps on 50 Hz steps a frame
// has 0.83 steps on average, so this is an upper bound).
void BM_PlayerLogicPerFrame(benchmark::State& state) {
    PlayerScene scene;
    for (auto _ : state) {
        scene.player->update();
        scene.player->fixedUpdate();
    }
}
BENCHMARK(BM_PlayerLogicPerFrame)->Unit(benchmark::kMicrosecond);

// A whole frame of the scene (input, physics, animation and the player) for comparison.
void BM_PlayerSceneFrame(benchmark::State& state) {
    PlayerScene scene;
    int i = 60;
    for (auto _ : state) scene.frame(i++);
}
BENCHMARK(BM_PlayerSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
