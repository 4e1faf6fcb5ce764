#pragma once
// GunSelection: the gun shop (build index 3). Shows one gun at a time with its price and stat
// bars, pages through the guns, buys a locked gun with coins and selects an owned gun for play. Ownership
// is stored as the highest owned gun index (UnlockGun): every gun at or below it is owned.
#include <string>
#include <vector>

#include "flow/shop_item.h"
#include "flow/debug_module.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace game {

class GunSelection : public eng::Component {
public:
    std::vector<eng::Asset<CharacterSpecs>> items;  // index = gun index
    std::vector<eng::Ref<eng::GameObject>> Guns;    // the display model of each gun
    eng::Asset<DebugModule> debugModule;
    int index = 0;  // gun shown
    eng::Ref<eng::Text> _detail;  // price or "UNLOCKED"
    eng::Ref<eng::Button> _selectBtn;
    eng::Ref<eng::Button> btnBuy;
    eng::Ref<eng::Text> Coins;
    eng::Ref<eng::Text> txtMsg;
    std::vector<eng::Ref<eng::Image>> SliderImg;  // the stat bars
    int weaponIndex = 0;  // not used
    int dumy = 0;         // copy of the stored UnlockGun, for the diagnostic line

    void start() override;

    void btnNextItem(int value);
    void setItem(int ind);
    void buyItem();
    void btnSelect();
    void Back();
    void inPnl(eng::GameObject* pnl);
    void outPnl(eng::GameObject* pnl);
    void UIButtonClick();

private:
    CharacterSpecs* gun(int ind) const;
    void showOwned(bool owned) const;
    void showCoins() const;
    void showlog(const std::string& line) const;
};

}  // namespace game
