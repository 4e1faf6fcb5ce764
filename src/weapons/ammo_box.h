#pragma once
// AmmoBox: a pick-up that refills reserve ammunition when the player, armed with a weapon in hand, walks
// into its trigger volume. A box for one weapon (its WeaponSwitchID) refills that weapon and is removed;
// a box for any weapon (-1) refills whatever is in hand and stays, refilling again on every entry.
#include "platform/scene/component.h"

namespace game {

class Weapon;

class AmmoBox : public eng::Component {
public:
    int AmmoCount = 32;
    int WeaponSwitchID = -1;  // -1 fits any weapon

    void onTriggerEnter(eng::Collider& other) override;

    // Adds the box's cartridges to `inHand` when the box fits it; true when the box is used up.
    bool refill(Weapon& inHand) const;
};

}  // namespace game
