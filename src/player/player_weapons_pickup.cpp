// Picking up weapons, per frame: a ray along the camera finds a gun lying on the "Weapon" layer, the HUD
// offers it, and the pick-up button unlocks the matching gun in the hand and adds the ground copy's
// cartridges to its reserve. Picking up never selects the gun. Trigger volumes (vehicle areas, mission
// zones) never hide a gun, so a gun on the ground is found by its solid collider.
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "weapons/weapon.h"

namespace game {
namespace {

using VX_INPUT_SYSTEM::VXInput;

constexpr int kPickableWeaponLayer = 14;  // "Weapon"
constexpr float kReachBeyondCamera = 1;   // metres past the camera's distance from the character

}  // namespace

void ThirdPersonController::pickUpWeapon() {
    ToPickupWeapon = false;
    const eng::Camera* camera = MyCamera.get();
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    if (!camera || !physics) return;
    const CamPivotController* rig = MyPivotCamera.get();
    const eng::Transform& view = camera->transform();
    eng::RaycastHit hit;
    const float reach = (rig ? rig->Distance : 0) + kReachBeyondCamera;
    ToPickupWeapon = physics->raycast(view.position(), view.forward(), hit, reach, static_cast<uint32_t>(WeaponLayer),
                                      eng::QueryTriggerInteraction::Ignore) &&
                     hit.gameObject && hit.gameObject->layer() == kPickableWeaponLayer;
    if (!ToPickupWeapon || !VXInput::GetButtonDown(VXInput::Buttons::PickupButton)) return;

    Weapon* picked = hit.gameObject->getComponentInParent<Weapon>();
    if (!picked) {
        eng::log::warning("\"" + hit.gameObject->name() +
                          "\" lies on the Weapon layer but has no Weapon; not picked up");
        return;
    }
    const int id = picked->WeaponSwitchID;
    if (Weapons.empty()) {
        eng::log::warning("The Third Person Controller does not yet have any weapons registered to the ID:" +
                          std::to_string(id) +
                          " don't you forget to link any existing weapons within the hand of the third person "
                          "controller with this ID?");
        return;
    }
    const bool inRange = id >= 0 && id < static_cast<int>(Weapons.size());
    Weapon* inHand = inRange ? Weapons[static_cast<size_t>(id)].get() : nullptr;
    if (!inHand) {
        eng::log::warning("\"" + picked->WeaponName + "\" has WeaponSwitchID " + std::to_string(id) +
                          ", which names no weapon in the character's hand; not picked up");
        return;
    }
    inHand->Unlocked = true;
    inHand->TotalBullets += picked->BulletsAmounts;
    gameObject().world()->destroy(picked->gameObject());
}

}  // namespace game
