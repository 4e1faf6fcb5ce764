// Registers every game component type with the engine, in one explicit list.
#include "game_types.h"

#include "flow/flow_types.h"
#include "flow/menu_types.h"
#include "flow/shop_types.h"
#include "missions/mission_types.h"
#include "player/advanced_ragdoll_controller_types.h"
#include "player/camera_types.h"
#include "player/hud_types.h"
#include "player/player_actions_types.h"
#include "player/player_character_types.h"
#include "player/player_types.h"
#include "render/render_types.h"
#include "sniper/sniper_types.h"
#include "traffic/traffic_types.h"
#include "weapons/damage_types.h"
#include "weapons/weapon_types.h"

namespace game {
// Runs each module's registration once, in a fixed order; main calls it after the engine's own
// types and before the application starts. A new group of types needs its own call here, since
// including its header registers nothing. Naming each function directly is also what makes the
// linker keep the code behind it.
void registerGameTypes() {
    registerFlowTypes();
    registerPlayerTypes();
    registerHudTypes();
    registerPlayerCharacterTypes();
    registerRagdollTypes();
    registerPlayerActionTypes();
    registerCameraTypes();
    registerShopTypes();
    registerMenuTypes();
    registerTrafficTypes();
    registerSniperTypes();
    registerRenderGameTypes();
    registerMissionTypes();
    registerDamageTypes();
    registerWeaponTypes();
}
}  // namespace game
