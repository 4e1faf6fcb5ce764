#pragma once
// A small scene for the player's actions, on top of the locomotion scene: the project's layers and tags,
// an animator controller with the action parameters and an armed-layer reload clip whose "reload" event
// refills the magazine, forearm bones for the punch rays, a camera rig (disabled: only its settings and
// its pitch matter), and helpers for the guns in the hand, a test vehicle and trigger zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/avatar.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/cam_pivot_controller.h"
#include "player/camera_types.h"
#include "player/player_actions_types.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"

#include "locomotion_scene.h"

namespace test {

inline constexpr int kEnemyLayer = 13;
inline constexpr int kWeaponLayer = 14;
inline constexpr float kReloadClipSeconds = 0.5f;
inline const eng::Vec3 kLeftForearm{-0.2f, 1.3f, 0.2f};
inline const eng::Vec3 kRightForearm{0.2f, 1.3f, 0.2f};

// The locomotion controller with the action parameters, an IK pass on the base layer and a reload clip
// on the armed layer, entered by the "reload" trigger.
inline eng::AnimatorController actionsController() {
    using eng::AnimatorParameterType;
    eng::AnimatorController c = locomotionController();
    for (const char* t : {"die", "reload", "punch", "pullbolt"})
        c.parameters.push_back({t, AnimatorParameterType::Trigger});
    c.parameters.push_back({"driving", AnimatorParameterType::Bool});
    c.layers[0].ikPass = true;

    eng::AnimationClip clip;
    clip.length = kReloadClipSeconds;
    clip.events = {{.time = 0.4f, .function = "reload"}};
    clip.prepare();
    eng::AnimatorState reload;
    reload.name = "Reload";
    reload.clip = eng::Asset<eng::AnimationClip>::create(std::move(clip));
    reload.transitions.push_back({.destination = "Move", .hasExitTime = true, .exitTime = 1, .duration = 0});
    eng::AnimatorLayer& armed = c.layers[1];
    armed.states[0].transitions.push_back(
        {.destination = "Reload", .conditions = {{"reload", eng::ConditionMode::If}}, .duration = 0});
    armed.states.push_back(reload);
    return c;
}

class ActionsScene : public LocomotionScene {
public:
    ActionsScene() {
        eng::resetClock();
        EXPECT_TRUE(eng::loadProjectSettings());
        game::registerCameraTypes();
        game::registerPlayerActionTypes();
        animator->controller = eng::Asset<eng::AnimatorController>::create(actionsController());
        forearm("LeftForearm", kLeftForearm);
        forearm("RightForearm", kRightForearm);
        animator->avatar = eng::Asset<eng::Avatar>::create(
            eng::Avatar{{{"leftLowerArm", "LeftForearm"}, {"rightLowerArm", "RightForearm"}}});

        rig = world.createObject("Rig").addComponent<game::CamPivotController>();
        rig->setEnabled(false);
        templates_ = &world.createObject("Templates");
        templates_->setActive(false);  // copies of its children come out active
    }
    ~ActionsScene() { eng::resetClock(); }

    // Guns in the hand, one per entry (true: unlocked), each with WeaponSwitchID = its index. Disabled, so
    // they never fire: the tests look at the character's rules alone. Call before the first frame.
    std::vector<game::Weapon*> carry(const std::vector<bool>& unlocked) {
        std::vector<game::Weapon*> guns;
        for (size_t i = 0; i < unlocked.size(); ++i) {
            eng::GameObject& gun = world.createObject("Gun " + std::to_string(i), &player->transform());
            game::Weapon* weapon = gun.addComponent<game::Weapon>();
            weapon->setEnabled(false);
            weapon->WeaponSwitchID = static_cast<int>(i);
            weapon->Unlocked = unlocked[i];
            controller->Weapons.push_back(weapon);
            guns.push_back(weapon);
        }
        return guns;
    }

    // A static box on `layer`, tagged; a trigger when asked.
    eng::GameObject& zone(const std::string& tag, eng::Vec3 centre, eng::Vec3 size, bool trigger = true,
                          int layer = kDefaultLayer) {
        eng::GameObject& o = box(tag, centre, size, {}, layer);
        o.setTag(tag);
        o.getComponent<eng::BoxCollider>()->setIsTrigger(trigger);
        return o;
    }

    // A test vehicle with no body of its own: a seat a little above and to the left of its centre and a
    // "VehicleArea" trigger 8 m across around it.
    game::Vehicle& vehicle(eng::Vec3 at, float yaw, game::Vehicle::VehicleType type) {
        eng::GameObject& car = world.createObject("Test Vehicle");
        car.transform().setPositionAndRotation(at, eng::euler(0, yaw, 0));
        auto* v = car.addComponent<game::Vehicle>();
        v->TypeOfVehicle = type;
        eng::GameObject& seat = world.createObject("Seat", &car.transform());
        seat.transform().setLocalPositionAndRotation({-0.4f, 0.5f, 0.2f}, eng::euler(0, 10, 0));
        v->PlayerLocation = &seat;
        eng::GameObject& area = world.createObject("Area", &car.transform());
        area.setTag("VehicleArea");
        auto* trigger = area.addComponent<eng::BoxCollider>();
        trigger->setSize({8, 3, 8});
        trigger->setCenter({0, 1.5f, 0});
        trigger->setIsTrigger(true);
        return *v;
    }

    eng::GameObject& templateObject(const std::string& name) {
        return world.createObject(name, &templates_->transform());
    }

    // Live copies of a template (by its name).
    int copiesOf(const eng::GameObject& prototype) const {
        int n = 0;
        for (const auto& o : world.objects())
            if (o.get() != &prototype && !o->removed() && o->activeInHierarchy() && o->name() == prototype.name()) ++n;
        return n;
    }

    eng::Collider& playerCollider() const { return *player->getComponent<eng::Collider>(); }

    game::CamPivotController* rig = nullptr;

private:
    void forearm(const char* name, eng::Vec3 local) {
        world.createObject(name, &player->transform()).transform().setLocalPosition(local);
    }
    eng::GameObject* templates_ = nullptr;
};

}  // namespace test
