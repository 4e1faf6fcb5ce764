#pragma once
// Vehicle: the player toolkit's drivable car or motorcycle. For now it carries only what the on-foot
// player and the camera rig read of it (its kind, the seat and limb target nodes, whether it is on);
// the driving itself comes with the vehicle's own work.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class Vehicle : public eng::Component {
public:
    enum class VehicleType { Car = 0, Motorcycle = 1 };

    VehicleType TypeOfVehicle = VehicleType::Car;
    eng::Ref<eng::GameObject> PlayerLocation;  // the seat the driver is placed at
    eng::Ref<eng::GameObject> LeftHandPositionIK;
    eng::Ref<eng::GameObject> RightHandPositionIK;
    eng::Ref<eng::GameObject> LeftFootPositionIK;
    eng::Ref<eng::GameObject> RightFootPositionIK;
    bool IsOn = false;  // a driver is seated
};

}  // namespace game
