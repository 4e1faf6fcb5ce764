/*
 * Binds the gun asset, the shop screen and the two display components to text names, pairing each
 * member pointer with a string. Renaming a C++ member breaks the build here, but a changed string
 * compiles without complaint and alters the name the member is registered under.
 */
#include "flow/shop_types.h"

#include "flow/shop_item.h"
#include "flow/gun_selection.h"
#include "flow/rifle_model.h"
#include "flow/turntable.h"
#include "platform/scene/asset.h"
#include "platform/scene/type_info.h"

namespace game {

void registerShopTypes() {
    eng::registerAsset<CharacterSpecs>("CharacterSpecs")
        .field<&CharacterSpecs::ItemName>("ItemName")
        .field<&CharacterSpecs::ItemPrice>("ItemPrice")
        .field<&CharacterSpecs::SpecsValues>("SpecsValues")
        .field<&CharacterSpecs::islocked>("islocked");
    // Only the members chained here are registered, so a new setting or button target of
    // GunSelection needs its own line.
    eng::registerType<GunSelection>("GunSelection")
        .field<&GunSelection::items>("items")
        .field<&GunSelection::Guns>("Guns")
        .field<&GunSelection::debugModule>("debugModule")
        .field<&GunSelection::index>("index")
        .field<&GunSelection::_detail>("_detail")
        .field<&GunSelection::_selectBtn>("_selectBtn")
        .field<&GunSelection::btnBuy>("btnBuy")
        .field<&GunSelection::Coins>("Coins")
        .field<&GunSelection::txtMsg>("txtMsg")
        .field<&GunSelection::SliderImg>("SliderImg")
        .field<&GunSelection::weaponIndex>("weaponIndex")
        .field<&GunSelection::dumy>("dumy")
        .method<&GunSelection::btnNextItem>("btnNextItem")
        .method<&GunSelection::setItem>("setItem")
        .method<&GunSelection::buyItem>("buyItem")
        .method<&GunSelection::btnSelect>("btnSelect")
        .method<&GunSelection::Back>("Back")
        .method<&GunSelection::inPnl>("inPnl")
        .method<&GunSelection::outPnl>("outPnl")
        .method<&GunSelection::UIButtonClick>("UIButtonClick");
    eng::registerType<RifleModel>("RifleModel").field<&RifleModel::model>("model");
    // The default of 30 degrees per second gives a full turn in 12 seconds; a negative value turns
    // the other way.
    eng::registerType<Turntable>("Turntable").field<&Turntable::degreesPerSecond>("degreesPerSecond");
}

}  // namespace game
