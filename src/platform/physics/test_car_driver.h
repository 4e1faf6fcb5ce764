#pragma once
// TestCarDriver: drives the wheel colliders below its object from the keyboard, to try cars out in test
// scenes before the game's own vehicles exist. W / Up arrow: motor torque forward on every wheel; S / Down
// arrow: backward; Space: brakes; A / D or Left / Right arrows: steer the wheels ahead of the object's
// centre. A wheel collider's first child object, when it has one, is its model: placed each frame at the
// wheel's world pose.
#include <vector>

#include "platform/scene/component.h"

namespace eng {

class WheelCollider;

class TestCarDriver : public Component {
public:
    float motorTorque = 1500;  // newton-metres per wheel at full throttle
    float brakeTorque = 8000;  // newton-metres per wheel
    float maxSteerAngle = 25;  // degrees

    void fixedUpdate() override;
    void update() override;

private:
    std::vector<WheelCollider*> wheels() const;
};

}  // namespace eng
