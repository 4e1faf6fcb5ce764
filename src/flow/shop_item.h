#pragma once
// CharacterSpecs: one gun of the shop, a data asset. The locked flag is authored as locked and opened at
// run time (at shop start from the stored ownership, and by purchases); it lives as long as the asset.
#include <string>
#include <vector>

namespace game {

struct CharacterSpecs {
    std::string ItemName;  // display name
    int ItemPrice = 0;     // in coins
    std::vector<float> SpecsValues;  // one 0..1 value per stat bar
    bool islocked = true;
};

}  // namespace game
