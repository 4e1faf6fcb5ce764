#pragma once
// The input hub: once per frame, at the start, it merges the input settings' keys and axes with the
// on-screen controls into four axes and three flags (held, pressed this frame, released this frame) per
// action. The on-screen controls are found by object name when the hub is created; one that is missing
// logs one warning and counts as never pressed.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class GameManagerAndUI;
class JoystickVirtual;
class Touchfield;
class ButtonVirtual;

class VXInputSystem : public eng::Component {
public:
    eng::Ref<GameManagerAndUI> Game;

    float MoveHorizontal = 0;
    float MoveVertical = 0;
    float RotateHorizontal = 0;
    float RotateVertical = 0;

    eng::Ref<JoystickVirtual> MovementJoystick;
    eng::Ref<game::Touchfield> Touchfield;
    eng::Ref<game::Touchfield> ShotButtonTouchfield;

    eng::Ref<ButtonVirtual> ShotButton, AimingButton, JumpButton, RunButton, RunButtonRight, RollButton,
        CrouchButton, ReloadButton, PickWeaponButton, EnterVehicleButton, NextWeaponButton,
        PreviousWeaponButton, ForwardButton, BackButton, RightButton, LeftButton, BrakeButton;

    bool PressedShooting = false, PressedAiming = false, PressedReload = false, PressedRun = false,
         PressedJump = false, PressedCrouch = false, PressedRoll = false, PressedPickupWeapon = false,
         PressedEnterVehicle = false, PressedNextWeapon = false, PressedPreviousWeapon = false;
    bool PressedShootingDown = false, PressedAimingDown = false, PressedReloadDown = false,
         PressedRunDown = false, PressedJumpDown = false, PressedCrouchDown = false, PressedRollDown = false,
         PressedPickupWeaponDown = false, PressedEnterVehicleDown = false, PressedNextWeaponDown = false,
         PressedPreviousWeaponDown = false;
    bool PressedShootingUp = false, PressedAimingUp = false, PressedReloadUp = false, PressedRunUp = false,
         PressedJumpUp = false, PressedCrouchUp = false, PressedRollUp = false, PressedPickupWeaponUp = false,
         PressedEnterVehicleUp = false, PressedNextWeaponUp = false, PressedPreviousWeaponUp = false;

    void awake() override;
    void update() override;

    bool isMobile() const;

private:
    void flagPasses(bool mobile);
    void axesPass(bool mobile);
};

}  // namespace game
