#pragma once
// The one way gameplay reads input: four axes and the held, pressed-this-frame and released-this-frame
// state of each action, answered by the scene's input hub (re-found whenever the stored one is gone).
#include "platform/scene/ref.h"

namespace game {
class VXInputSystem;

namespace VX_INPUT_SYSTEM {

class VXInput {
public:
    enum class Axis { MoveHorizontal = 0, MoveVertical = 1, RotateHorizontal = 2, RotateVertical = 3 };
    enum class Buttons {
        ShotButton = 0,
        AmingButton = 1,
        JumpButton = 2,
        RunButton = 3,
        RollButton = 4,
        CrouchButton = 5,
        ReloadButton = 6,
        PickupButton = 7,
        EnterVehicleButton = 8,
        PreviousWeaponButton = 9,
        NextWeaponButton = 10,
    };

    static eng::Ref<VXInputSystem> InputButtons;

    static void GetVXInputInstance();
    // Values outside the enumerations give 0 / false.
    static float GetAxis(Axis axis);
    static bool GetButton(Buttons button);
    static bool GetButtonDown(Buttons button);
    static bool GetButtonUp(Buttons button);
};

}  // namespace VX_INPUT_SYSTEM
}  // namespace game
