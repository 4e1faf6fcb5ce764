#pragma once
// A small scene for the player's locomotion: a world with physics, animation and the input hub (keyboard
// mode, no on-screen controls), a camera looking along +Z, a floor and the player character, a capsule
// body with an Animator that plays a controller built here. Input goes through the process-wide input
// store as scripted axis values and button presses, the way the headless runner feeds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input_hub_scene.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/engine_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/game_manager_and_ui.h"
#include "player/player_character_types.h"
#include "player/player_types.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"
#include "weapons/weapon.h"

namespace test {

// Layers of the project settings the scene uses.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kWallsLayer = 9;
inline constexpr int kPlayerLayer = 10;
inline constexpr float kPlayerMass = 120;
// Under ForwardStepOffset (0.3), so the step probe reaches past a ledge the capsule is pressed against.
inline constexpr float kPlayerRadius = 0.25f;  // with JumpForce 2.5: 500 N s, a take-off at about 4.2 m/s

// Every parameter and both layers the locomotion drives; a roll clip whose events start and end the roll.
inline eng::AnimatorController locomotionController() {
    using eng::AnimatorParameterType;
    eng::AnimatorController c;
    for (const char* f : {"vertical", "horizontal", "velocity", "bodyrotation"}) c.parameters.push_back({f, AnimatorParameterType::Float});
    for (const char* b : {"crouched", "isgrounded", "jumping", "running", "armed"}) c.parameters.push_back({b, AnimatorParameterType::Bool});
    c.parameters.push_back({"roll", AnimatorParameterType::Trigger});

    const auto clip = [](float seconds, bool loop, std::vector<eng::AnimationEvent> events) {
        eng::AnimationClip clip;
        clip.length = seconds;
        clip.loop = loop;
        clip.events = std::move(events);
        clip.prepare();
        return eng::Asset<eng::AnimationClip>::create(std::move(clip));
    };
    eng::AnimatorState moving;
    moving.name = "Move";
    moving.clip = clip(1, true, {});
    eng::AnimatorState roll;
    roll.name = "Roll";
    roll.clip = clip(0.8f, false, {{.time = 0.05f, .function = "roll"}, {.time = 0.75f, .function = "rollout"}});
    roll.transitions.push_back({.destination = "Move", .hasExitTime = true, .exitTime = 1, .duration = 0.1f});

    eng::AnimatorLayer base;
    base.name = "Base";
    base.states = {moving, roll};
    base.anyStateTransitions.push_back(
        {.destination = "Roll", .conditions = {{"roll", eng::ConditionMode::If}}, .duration = 0.05f});
    eng::AnimatorLayer armed;
    armed.name = "Armed";
    armed.weight = 0;
    armed.states = {moving};
    c.layers = {base, armed};
    return c;
}

class LocomotionScene {
public:
    LocomotionScene() : savedRoot_(eng::assetRoot()) {
        eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
        eng::registerEngineTypes();
        game::registerPlayerTypes();
        game::registerPlayerCharacterTypes();
        test::addInputHub(world, inputSystem);

        eng::GameObject& view = world.createObject("Camera");
        view.transform().setPosition({0, 2, -4});
        camera = view.addComponent<eng::Camera>();

        box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        buildPlayer();
    }
    ~LocomotionScene() {
        world.clear();
        world.removeSystem(inputSystem);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
        eng::setAssetRoot(savedRoot_);
    }
    LocomotionScene(const LocomotionScene&) = delete;
    LocomotionScene& operator=(const LocomotionScene&) = delete;

    // A static box (on the Default layer unless told), turned by `euler` degrees.
    eng::GameObject& box(const std::string& name, eng::Vec3 centre, eng::Vec3 size, eng::Vec3 euler = {},
                         int layer = kDefaultLayer) {
        eng::GameObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPositionAndRotation(centre, eng::euler(euler));
        o.addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }

    // Puts the player there (feet), facing along +Z.
    void place(eng::Vec3 feet) { player->transform().setPositionAndRotation(feet, eng::Quat::identity()); }

    // A weapon in the character's hand, after its start (disabled: only its presence matters here).
    void arm() {
        eng::GameObject& gun = world.createObject("Gun", &player->transform());
        game::Weapon* weapon = gun.addComponent<game::Weapon>();
        weapon->setEnabled(false);
        controller->IsArmed = true;
        controller->WeaponInUse = weapon;
        controller->WeaponID = 0;
    }

    static void axis(const char* name, float value) { eng::inputState().queue(eng::AxisEvent{name, value}); }
    static void move(float horizontal, float vertical) {
        axis("Horizontal", horizontal);
        axis("Vertical", vertical);
    }
    static void button(const char* name, bool pressed) { eng::inputState().queue(eng::ButtonEvent{name, pressed}); }

    void frame(double dt = kFrame) { world.tick(dt); }
    void run(double seconds, double dt = kFrame) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }
    // Presses a button for one frame and releases it in the next.
    void tap(const char* name, double dt = kFrame) {
        button(name, true);
        frame(dt);
        button(name, false);
        frame(dt);
    }

    // How high the feet rise within 1.5 s of a jump pressed in the first frame (and again in frame
    // `secondPress`, when given).
    float jumpPeak(int secondPress = -1, double dt = kFrame) {
        const float start = feet().y;
        float peak = start;
        for (int frame = 0; frame * dt < 1.5; ++frame) {
            button("Jump", frame == 0 || frame == secondPress);
            world.tick(dt);
            peak = std::max(peak, feet().y);
        }
        return peak - start;
    }

    eng::Vec3 feet() const { return player->transform().position(); }
    eng::Vec3 velocity() const { return body->velocity(); }

    static constexpr double kFrame = 1.0 / 60;
    eng::LogCapture quiet;  // the hub warns once per missing on-screen control
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::AnimationSystem animation{world};
    eng::InputSystem inputSystem{eng::inputState()};
    eng::Camera* camera = nullptr;
    eng::GameObject* player = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::Animator* animator = nullptr;
    eng::AudioSource* audio = nullptr;
    game::ThirdPersonController* controller = nullptr;

private:
    void buildPlayer() {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        player->transform().setPosition({0, 0.01f, 0});
        auto* capsule = player->addComponent<eng::CapsuleCollider>();
        capsule->setRadius(kPlayerRadius);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        // The code sets the walking velocity; friction against the floor would eat into it every step.
        capsule->setMaterial({.dynamicFriction = 0, .staticFriction = 0, .frictionCombine = eng::CombineMode::Minimum});
        body = player->addComponent<eng::Rigidbody>();
        body->setMass(kPlayerMass);
        animator = player->addComponent<eng::Animator>();
        animator->controller = eng::Asset<eng::AnimatorController>::create(locomotionController());
        audio = player->addComponent<eng::AudioSource>();
        audio->playOnAwake = false;
        controller = player->addComponent<game::ThirdPersonController>();
        controller->WhatIsGround = (1 << kDefaultLayer) | (1 << kWallsLayer);
    }

    std::string savedRoot_;
};

}  // namespace test
