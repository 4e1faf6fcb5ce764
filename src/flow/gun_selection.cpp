/*
 * Runs the gun shop on two kinds of state: the islocked flag on each item, which drives the
 * display, and the stored counters behind GameManager. On start the stored UnlockGun clears the
 * flags and the stored SelectedGun picks the first gun to show. Paging goes through setItem, which
 * refreshes models, stat bars, price and buttons for one gun. Buying updates coins, counter and
 * flags together, and selecting stores the index before the level screen opens.
 */
#include "flow/gun_selection.h"

#include <algorithm>
#include <string>

#include "flow/game_manager.h"
#include "flow/loading_handler.h"
#include "flow/menu_click.h"
#include "platform/core/log.h"
#include "platform/math/vec.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_tweens.h"

namespace game {

namespace {

constexpr int kModeSelectionScene = 2;
constexpr int kLevelSelectionScene = 4;
constexpr float kShowSeconds = 0.5f;  // bars, labels and panels all move over half a second
constexpr const char* kUnlockedLabel = "UNLOCKED";

constexpr float kUnusableAlpha = 0.4f;

std::string priceLabel(const CharacterSpecs& gun) { return "Price: " + std::to_string(gun.ItemPrice); }

// A button that cannot be pressed also looks faded, when it carries a canvas group for that.
void setUsable(eng::Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    if (auto* group = button->getComponent<eng::CanvasGroup>()) group->alpha = usable ? 1.0f : kUnusableAlpha;
}

}  // namespace

// Shared lookup for paging, buying and selecting: a bad index or an empty slot gives a warning and
// null, and the callers then stop or skip that gun.
CharacterSpecs* GunSelection::gun(int ind) const {
    if (ind >= 0 && ind < static_cast<int>(items.size()) && items[static_cast<size_t>(ind)])
        return items[static_cast<size_t>(ind)].get();
    eng::log::warning("GunSelection: no gun " + std::to_string(ind) + "; skipped");
    return nullptr;
}

void GunSelection::showlog(const std::string& line) const {
    if (debugModule) debugModule->showlog(line);
}

void GunSelection::showCoins() const {
    if (Coins) Coins->text = std::to_string(GameManager::instance().getCoin());
}

void GunSelection::start() {
    // The time scale is global, so a value left by another scene would otherwise carry over into
    // the shop.
    eng::Time::setTimeScale(1);
    const int stored = GameManager::instance().getUnlockCharacter();
    const int highest = static_cast<int>(items.size()) - 1;
    int owned = stored;
    if (stored < 0 || stored > highest) {
        // With four guns, a stored 9 reads as 3 and a stored -2 as 0. The inner max matters for an
        // empty list, where highest is -1 and std::clamp would get an upper bound below its lower
        // one.
        owned = std::clamp(stored, 0, std::max(highest, 0));
        eng::log::warning("GunSelection: stored UnlockGun " + std::to_string(stored) + " is outside the guns; read as " +
                          std::to_string(owned));
    }
    // Since owned is at least 0, gun 0 is always opened. The loop only clears locks and never sets
    // one.
    for (int i = 0; i <= owned; ++i) {
        dumy = stored;
        showlog("dumy us" + std::to_string(dumy));
        if (CharacterSpecs* g = gun(i)) g->islocked = false;
    }

    const int selected = GameManager::instance().GetSelectedGun();
    index = selected;
    // With guns 0 and 1 owned, a stored selection of 3 falls back to gun 0.
    if (selected < 0 || selected > owned) {
        index = 0;
        eng::log::warning("GunSelection: stored SelectedGun " + std::to_string(selected) +
                          " is not an owned gun; read as 0");
    }
    setItem(index);
    // setItem returns early when the item is missing, so this still shows the model in that case.
    if (index < static_cast<int>(Guns.size()) && Guns[static_cast<size_t>(index)])
        Guns[static_cast<size_t>(index)]->setActive(true);
    showCoins();
}

// The value is the gun's own index, not a step. It is kept even if no such gun exists; buyItem and
// btnSelect look the gun up again and then do nothing.
void GunSelection::btnNextItem(int value) {
    index = value;
    setItem(value);
}

void GunSelection::setItem(int ind) {
    if (Guns.empty()) return;
    CharacterSpecs* shown = gun(ind);
    if (!shown) return;
    if (_detail) _detail->text = priceLabel(*shown);

    for (size_t i = 0; i < items.size() && i < Guns.size(); ++i)
        if (Guns[i]) Guns[i]->setActive(static_cast<int>(i) == ind);
    if (ind < static_cast<int>(Guns.size()) && Guns[static_cast<size_t>(ind)])
        Guns[static_cast<size_t>(ind)]->setActive(true);

    for (size_t k = 0; k < SliderImg.size(); ++k) {
        if (!SliderImg[k]) continue;
        // A gun with fewer values than there are bars counts as 0 for the rest, so those bars
        // empty instead of keeping the previous gun's fill.
        const float value = k < shown->SpecsValues.size() ? shown->SpecsValues[k] : 0.0f;
        eng::cancelTweens(SliderImg[k]->gameObject());  // a quick page on must not fight the last fill
        eng::fillTo(*SliderImg[k], value, kShowSeconds);
    }
    showOwned(!shown->islocked);
    // showOwned writes the label only for an owned gun, so the price of a locked one is typed
    // here, after any earlier typing on the label is cancelled.
    if (shown->islocked && _detail) {
        eng::cancelTweens(_detail->gameObject());
        eng::typeText(*_detail, priceLabel(*shown), kShowSeconds);
    }
}

// The buttons and the label of an owned gun (select, "UNLOCKED") or a locked one (buy).
void GunSelection::showOwned(bool owned) const {
    // Exactly one of the two buttons is usable at a time: select when owned, buy when locked.
    setUsable(_selectBtn.get(), owned);
    setUsable(btnBuy.get(), !owned);
    if (owned && _detail) {
        eng::cancelTweens(_detail->gameObject());
        _detail->richText = true;
        eng::typeText(*_detail, kUnlockedLabel, kShowSeconds);
    }
}

void GunSelection::buyItem() {
    CharacterSpecs* shown = gun(index);
    if (!shown) return;
    GameManager& gm = GameManager::instance();
    const int balance = gm.getCoin();
    showlog("Coins " + std::to_string(balance));
    showlog("Price " + std::to_string(shown->ItemPrice));
    // Leaving before any coins are taken means a second press on a gun already owned costs
    // nothing.
    if (!shown->islocked) return;
    // An exact match is enough: 300 coins buy a gun priced 300 and leave 0.
    if (balance < shown->ItemPrice) {
        showlog("jaa");
        if (txtMsg) txtMsg->text = "Not Enough Coins";
        return;
    }
    gm.setCoin(balance - shown->ItemPrice);
    showCoins();
    // The max keeps the stored counter from going down. Buying gun 2 with 0 stored writes 2, and
    // the loop below then opens gun 1 as well.
    gm.UnlockGun(std::max(gm.getUnlockCharacter(), index));
    if (txtMsg) txtMsg->text = "Purchase Success";
    // Owning a gun means owning every gun below it too, so the lower ones open at once.
    const int owned = std::min(gm.getUnlockCharacter(), static_cast<int>(items.size()) - 1);
    for (int i = 0; i <= owned; ++i)
        if (items[static_cast<size_t>(i)]) items[static_cast<size_t>(i)]->islocked = false;
    shown->islocked = false;
    showOwned(true);
}

void GunSelection::btnSelect() {
    showlog("Index is " + std::to_string(index));
    const CharacterSpecs* shown = gun(index);
    if (!shown) return;
    // Backs up the disabled select button, so a locked gun is not stored even if this is called
    // another way.
    if (shown->islocked) {
        eng::log::warning("GunSelection: gun " + std::to_string(index) + " is locked; not selected");
        return;
    }
    GameManager::instance().SelectedGun(index);
    openThroughLoadingScreen(kLevelSelectionScene);
}

void GunSelection::Back() { openThroughLoadingScreen(kModeSelectionScene, false); }

void GunSelection::inPnl(eng::GameObject* pnl) {
    if (pnl) eng::scaleTo(*pnl, eng::Vec3{1, 1, 1}, kShowSeconds);
}

// Shrinks the panel to nothing but does not deactivate it, so inPnl can simply scale it back up.
void GunSelection::outPnl(eng::GameObject* pnl) {
    if (pnl) eng::scaleTo(*pnl, eng::Vec3{0, 0, 0}, kShowSeconds);
}

void GunSelection::UIButtonClick() { playClickSound(); }

}  // namespace game
