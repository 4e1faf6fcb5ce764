#pragma once
// A stand-in for the player character until the real one lands: a capsule with a CharacterController
// that walks and runs by the input hub's movement axes, relative to the camera's heading, and jumps.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {
class CharacterController;
}

namespace game {

class StandInPlayer : public eng::Component {
public:
    float walkSpeed = 3;    // metres per second at full stick
    float runSpeed = 6;     // while the run action is held
    float jumpSpeed = 5;    // metres per second upwards at take-off
    float gravity = 9.81f;  // metres per second squared
    eng::Ref<eng::GameObject> view;  // whose heading "forward" follows; empty: the world's axes

    void start() override;
    void update() override;

private:
    eng::Vec3 heading(float horizontal, float vertical) const;
    eng::CharacterController* body_ = nullptr;
    float verticalSpeed_ = 0;
};

// A follow camera for the stand-in: orbits `target` by the hub's look axes, from behind and above.
class StandInCamera : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    float distance = 4.5f;     // metres behind the target
    float height = 1.6f;       // metres above the target's origin it looks at
    float sensitivity = 2.0f;  // degrees per unit of look axis
    float yaw = 0;             // degrees, around the world's up axis
    float pitch = 15;          // degrees, positive looks down
    float minPitch = -20;
    float maxPitch = 60;

    void start() override;
    void lateUpdate() override;
    void onDisable() override;
};

}  // namespace game
