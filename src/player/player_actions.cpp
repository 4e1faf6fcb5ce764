// The player's action input, read at the end of each frame's input interpretation: the punch request and
// its timer, then, armed, the aim toggle, firing, the aim cancel and reloading, then weapon switching.
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "weapons/weapon.h"

namespace game {
namespace {

using VX_INPUT_SYSTEM::VXInput;
using Buttons = VXInput::Buttons;

constexpr float kPunchSeconds = 0.7f;  // a punch keeps the character attacking this long
constexpr float kFiringGrip = 0.7f;    // hand IK weight from which the hands hold the weapon well enough to fire
constexpr float kTapRefire = 0.12f;    // seconds after a semi-automatic shot from which a tap fires again
constexpr float kScrollStep = 0.05f;   // wheel travel that switches weapons

}  // namespace

void ThirdPersonController::readActionInput(float dt) {
    readPunchInput(dt);
    if (Weapon* weapon = weaponInHand(); weapon && IsArmed) readWeaponInput(*weapon);
    if (!IsDriving) readSwitchInput();
}

void ThirdPersonController::readPunchInput(float dt) {
    if (EnabledPunchAttacks && VXInput::GetButtonDown(Buttons::ShotButton) && !IsRolling && !IsDriving && !IsArmed &&
        !weaponInHand())
        PunchAttack();
    if (!IsAttacking) return;
    currenttimetodisable_isattacking += dt;
    if (currenttimetodisable_isattacking >= kPunchSeconds) {
        IsAttacking = false;
        currenttimetodisable_isattacking = 0;
    }
}

void ThirdPersonController::readWeaponInput(Weapon& weapon) {
    if (VXInput::GetButtonDown(Buttons::AmingButton)) IsAiming = !IsAiming;
    CanShoot = weapon.CanShoot;

    const bool held = VXInput::GetButton(Buttons::ShotButton);
    const bool steady = !IsRolling && !IsDriving && WeightIK > kFiringGrip;
    if (held && steady && CanShoot) PullWeaponTrigger();
    // A semi-automatic also fires on a quick tap once the last shot is a little way back, before the
    // fire-rate timer would allow it.
    if (weapon.FireMode == WeaponFireMode::SemiAuto && VXInput::GetButtonDown(Buttons::ShotButton) && steady &&
        weapon.BulletsAmounts >= 1 && weapon.IsShooted && weapon.CurrentFireRateToShoot > kTapRefire)
        weapon.Shot();

    if (IsRolling || IsDead || IsDriving || IsReloading || weapon.AimMode == WeaponAimMode::None) IsAiming = false;

    const auto canReload = [&] { return weapon.TotalBullets >= 1 && !IsReloading; };
    const bool room = weapon.BulletsAmounts < weapon.BulletsPerMagazine;
    if (VXInput::GetButtonDown(Buttons::ReloadButton) && room && canReload()) startReload();
    if (held && weapon.BulletsAmounts == 0 && canReload()) startReload();  // the automatic reload
}

// The magazine itself is refilled by the reload clip's "reload" event.
void ThirdPersonController::startReload() {
    anim->setTrigger("reload");
    IsReloading = true;
}

void ThirdPersonController::readSwitchInput() {
    const float wheel = eng::Input::getAxis("Mouse ScrollWheel");
    if (wheel >= kScrollStep && WeaponID < static_cast<int>(Weapons.size()) - 1) {
        SwitchWeapons(SwitchDirection::Forward);
        InverseKinematics = true;
    }
    if (wheel <= -kScrollStep && WeaponID >= 0) SwitchWeapons(SwitchDirection::Backward);
    if (VXInput::GetButtonDown(Buttons::NextWeaponButton)) SwitchWeapons(SwitchDirection::Forward);
    if (VXInput::GetButtonDown(Buttons::PreviousWeaponButton)) SwitchWeapons(SwitchDirection::Backward);
}

}  // namespace game
