// The trigger zones the player's body reacts to, by the zone object's tag: a "VehicleArea" offers its
// vehicle to the enter button, a "DeadZone" (trigger or solid) empties Health, which kills the character
// at the next frame's death check, and a "RagdollZone" (trigger or solid) makes the body go limp.
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/object.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"

namespace game {

void ThirdPersonController::onTriggerEnter(eng::Collider& other) {
    const eng::GameObject& zone = other.gameObject();
    if (zone.compareTag("VehicleArea") && !IsDriving) {
        VehicleInArea = zone.getComponentInParent<Vehicle>();
        ToEnterVehicle = true;
    }
    zoneEntered(zone);
}

void ThirdPersonController::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().compareTag("VehicleArea") && !IsDriving) {
        VehicleInArea = nullptr;
        ToEnterVehicle = false;
    }
}

void ThirdPersonController::onCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject) zoneEntered(*collision.gameObject);
}

void ThirdPersonController::zoneEntered(const eng::GameObject& zone) {
    if (zone.compareTag("DeadZone")) {
        Health = 0;
        eng::log::info("Killed by Dead Zone");
    }
    if (zone.compareTag("RagdollZone")) {
        AdvancedRagdollController* ragdoll = advancedRagdollController.get();
        if (!ragdoll) return;
        ragdoll->State = RagdollState::Ragdolled;
        eng::log::info("Ragdolled");
    }
}

}  // namespace game
