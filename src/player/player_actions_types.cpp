/*
 * Makes the player's weapon, punch and hand IK actions callable by string name. It extends the
 * controller's existing type entry instead of creating a second one, so the fields and methods
 * registered earlier stay beside these.
 */
#include "player/player_actions_types.h"

#include "platform/scene/type_info.h"
#include "player/third_person_controller.h"

namespace game {

void registerPlayerActionTypes() {
    using T = ThirdPersonController;
    // Clip events find these methods by their text, so renaming a C++ method must leave its string
    // unchanged.
    eng::TypeBuilder<T>(eng::typeInfoOf<T>())
        // Called by other parts
        .method<&T::PullWeaponTrigger>("PullWeaponTrigger")
        .method<&T::SwitchWeapons>("SwitchWeapons")
        .method<&T::_NextWeapon>("_NextWeapon")
        .method<&T::_PreviousWeapon>("_PreviousWeapon")
        .method<&T::PunchAttack>("PunchAttack")
        // Clip events
        .method<&T::uppunch>("uppunch")
        .method<&T::Rpunch>("Rpunch")
        .method<&T::Lpunch>("Lpunch")
        .method<&T::reload>("reload")
        .method<&T::bulletcasing>("bulletcasing")
        .method<&T::noik>("noik")
        .method<&T::ik>("ik")
        .method<&T::WeaponRecoil>("WeaponRecoil");
}

}  // namespace game
