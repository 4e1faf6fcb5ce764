/*
 * Narrows a trigger contact down to an armed player with a weapon in hand, lets refill add the
 * cartridges, and destroys the box if refill reports it used up.
 */
#include "weapons/ammo_box.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "player/third_person_controller.h"
#include "weapons/weapon.h"

namespace game {

bool AmmoBox::refill(Weapon& inHand) const {
    // An exact match is tested first, so a weapon whose own ID is -1 also uses up a -1 box.
    const bool forThisWeapon = WeaponSwitchID == inHand.WeaponSwitchID;
    if (forThisWeapon || WeaponSwitchID == -1) inHand.TotalBullets += AmmoCount;
    return forThisWeapon;  // a box for any weapon stays and refills again on the next entry
}

void AmmoBox::onTriggerEnter(eng::Collider& other) {
    eng::Rigidbody* body = other.attachedRigidbody();
    // A collider on a limb counts as the body it belongs to, so the tag is read from the body's
    // object.
    eng::GameObject& entering = body ? body->gameObject() : other.gameObject();
    if (!entering.compareTag("Player")) return;
    auto* player = entering.getComponentInParent<ThirdPersonController>();
    if (!player || !player->IsArmed) return;
    Weapon* inHand = player->weaponInHand();
    if (!inHand) return;
    if (refill(*inHand)) gameObject().world()->destroy(gameObject());
}

}  // namespace game
