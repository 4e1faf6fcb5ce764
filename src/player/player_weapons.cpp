// The weapons in the player's hand: the per-frame weapon control, pulling the trigger, switching over the
// unlocked weapons, and the reload, casing and recoil events of the armed clips.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {
namespace {

constexpr float kSwitchTilt = 30;    // degrees the weapon holder dips per weapon passed over
constexpr float kSwitchGrip = 0.4f;  // the hands let go of the weapon and blend back from here
constexpr float kRecoilViewKick = -20;

}  // namespace

void ThirdPersonController::controlWeapon() {
    if (const Weapon* weapon = weaponInHand(); IsArmed && weapon && weapon->BulletsAmounts == 0) {
        Shot = false;
        CanShoot = false;
    }
    IsArmed = WeaponID != -1;
    WeaponID = std::clamp(WeaponID, -1, static_cast<int>(Weapons.size()));
}

void ThirdPersonController::PullWeaponTrigger() {
    Weapon* weapon = weaponInHand();
    if (!weapon) return;
    weapon->PullTrigger();
    if (weapon->FireMode == WeaponFireMode::BoltAction && weapon->IsShooted) anim->setTrigger("pullbolt");
}

// Each weapon passed over (locked, or an empty slot) switches again the same way and dips the holder once
// more; past either end the character is unarmed.
void ThirdPersonController::SwitchWeapons(SwitchDirection direction) {
    IsAiming = false;
    if (IsReloading) return;
    if (eng::GameObject* holder = PivotWeapons.get()) {
        eng::Transform& t = holder->transform();
        t.setLocalEulerAngles({t.localEulerAngles().x + kSwitchTilt, 0, 0});
    }
    WeightIK = kSwitchGrip;

    const int count = static_cast<int>(Weapons.size());
    const bool forward = direction == SwitchDirection::Forward;
    WeaponID += forward ? 1 : -1;
    for (int step = 0; step < count; ++step) selectWeaponAt(forward ? step : count - 1 - step, direction);

    if (IsArmed) {
        currenttimetodisable_isattacking = 0;
        IsAttacking = false;
    }
    if (WeaponID == -2) WeaponID = count;
    if (WeaponID == count) {
        WeaponInUse = nullptr;
        WeaponID = -1;
        IsArmed = false;
    }
    if (WeaponID == -1) WeaponInUse = nullptr;
    InverseKinematics = WeaponID != -1;
    Shot = false;
}

// Hides every weapon but the one at WeaponID, which is shown when unlocked and otherwise passed over.
void ThirdPersonController::selectWeaponAt(int index, SwitchDirection direction) {
    Weapon* weapon = Weapons[static_cast<size_t>(index)].get();
    if (index != WeaponID) {
        if (weapon) weapon->gameObject().setActive(false);
        return;
    }
    if (weapon && weapon->Unlocked) {
        weapon->gameObject().setActive(true);
        WeaponInUse = weapon;
        return;
    }
    WeaponInUse = nullptr;
    SwitchWeapons(direction);
}

void ThirdPersonController::_NextWeapon() { SwitchWeapons(SwitchDirection::Forward); }

void ThirdPersonController::_PreviousWeapon() { SwitchWeapons(SwitchDirection::Backward); }

// --- Clip events ---

void ThirdPersonController::reload() {
    if (!IsReloading) return;
    if (Weapon* weapon = weaponInHand()) weapon->Reload();
    IsReloading = false;
}

void ThirdPersonController::bulletcasing() {
    if (Weapon* weapon = weaponInHand(); weapon && weapon->BulletCasingPrefab) weapon->EmitBulletCasing();
}

// The weapon's own timed recoil kicks the view the other way; no fire clip carries this event, so the two
// never cancel out.
void ThirdPersonController::WeaponRecoil() {
    const Weapon* weapon = weaponInHand();
    if (!weapon) return;
    const WeaponAimRotationCenter* positions = WeaponPositions.get();
    if (eng::GameObject* node = positions ? positions->positionNode(weapon->WeaponPositionID) : nullptr) {
        node->transform().translate({0, 0, -weapon->RecoilForce}, eng::Space::Self);
        node->transform().rotate(eng::Vec3::up(), -weapon->RecoilForceRotation, eng::Space::Self);
    }
    if (CamPivotController* rig = MyPivotCamera.get(); rig && rig->CameraShakeWhenShooting)
        rig->rotX += rig->CameraShakeSensibility * kRecoilViewKick * weapon->RecoilForce;
}

}  // namespace game
