// The gun shop: what it shows at start, buying with and without enough coins, ownership of the lower
// guns, selecting a gun through the loading screen, and its diagnostic lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/debug_module.h"
#include "platform/core/log.h"
#include "shop_test_scene.h"

namespace {

// Sets an unlock level and a coin balance, runs a frame so that the shop picks them up, then
// presses its buttons by calling their methods. Ownership hangs on one stored number: an unlock of
// n opens guns 0 to n. btnNextItem() chooses the gun that buyItem() and btnSelect() act on, so it
// has to come first. btnSelect() and Back() pass their target on through the static LoadingHandler
// values and open the loading screen.
struct StartCase {
    const char* name;
    int unlockGun, selectedGun;
    // The gun on display after the first frame and the last gun without a lock, both after bad
    // stored values have been replaced.
    int shown, highestOwned;
    bool warns;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ShopStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ShopStart, OwnsGunsUpToTheStoredUnlockAndShowsAnOwnedSelection) {
    const StartCase& c = GetParam();
    test::ShopScene s;
    // Stored before the first frame, as that is when the shop reads its start state.
    eng::prefs().setInt("UnlockGun", c.unlockGun);
    eng::prefs().setInt("SelectedGun", c.selectedGun);
    s.gm.setCoin(250);
    eng::LogCapture capture;
    s.frame();
    EXPECT_EQ(s.shop->index, c.shown);
    for (int gun = 0; gun < 4; ++gun) {
        EXPECT_EQ(s.locked(gun), gun > c.highestOwned) << "gun " << gun;
        EXPECT_EQ(s.modelShown(gun), gun == c.shown) << "gun " << gun;
    }
    // This holds for all the cases, because a selection that is not owned falls back to gun 0,
    // which is open even with a negative unlock.
    EXPECT_EQ(s.detail->text, "UNLOCKED");
    EXPECT_TRUE(s.select->interactable);
    EXPECT_FALSE(s.buy->interactable);
    EXPECT_EQ(s.coins->text, "250");
    EXPECT_EQ(capture.contains("GunSelection: stored"), c.warns);
    // Bad stored values are read around, never written back.
    EXPECT_EQ(eng::prefs().getInt("UnlockGun"), c.unlockGun);
    EXPECT_EQ(eng::prefs().getInt("SelectedGun"), c.selectedGun);
}

// Selections 99 (no such gun) and 3 with unlock 1 (not owned) both show gun 0. The unlock is
// limited to the guns there are: -4 acts as 0, and 7 acts as 3, which makes the stored selection 3
// valid.
INSTANTIATE_TEST_SUITE_P(Cases, ShopStart,
                         ::testing::Values(StartCase{"fresh install", 0, 0, 0, 0, false},
                                           StartCase{"owned selection", 2, 2, 2, 2, false},
                                           StartCase{"selection out of range", 3, 99, 0, 3, true},
                                           StartCase{"selection not owned", 1, 3, 0, 1, true},
                                           StartCase{"negative unlock keeps gun 0", -4, 0, 0, 0, true},
                                           StartCase{"unlock above the guns", 7, 3, 3, 3, true}));

struct BuyCase {
    const char* name;
    int unlockGun, balance, gun;
    // Balance and stored unlock after the attempt; a refused purchase and one of an owned gun
    // leave both unchanged.
    int balanceAfter, unlockAfter;
    const char* message;
    const char* label;
    bool owned;  // the shown gun is owned afterwards
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class ShopBuy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(ShopBuy, SpendsCoinsOnlyForALockedGunItCanAfford) {
    const BuyCase& c = GetParam();
    test::ShopScene s;
    eng::prefs().setInt("UnlockGun", c.unlockGun);
    s.gm.setCoin(c.balance);
    s.frame();
    // The argument is the index of the gun to show, not a number of steps.
    s.shop->btnNextItem(c.gun);
    s.shop->buyItem();
    EXPECT_EQ(s.gm.getCoin(), c.balanceAfter);
    EXPECT_EQ(s.gm.getUnlockCharacter(), c.unlockAfter);
    EXPECT_EQ(s.message->text, c.message);
    EXPECT_EQ(s.detail->text, c.label);
    EXPECT_EQ(s.coins->text, std::to_string(c.balanceAfter));
    EXPECT_EQ(s.locked(c.gun), !c.owned);
    EXPECT_EQ(s.select->interactable, c.owned);
    // The buy button follows ownership and not the balance. It stays usable for a gun the player
    // cannot afford, which is how the message about missing coins can appear.
    EXPECT_EQ(s.buy->interactable, !c.owned);
    EXPECT_FLOAT_EQ(s.buyFade->alpha, c.owned ? 0.4f : 1.0f);
}

// Gun 2 costs 800, so 799 is refused and 1000 leaves 200. A balance of exactly 1500 buys gun 3 and
// leaves 0, so the price check must accept equality. Buying an owned gun shows no message at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopBuy,
    ::testing::Values(BuyCase{"fresh install cannot afford gun 1", 0, 0, 1, 0, 0, "Not Enough Coins", "Price: 400", false},
                      BuyCase{"negative balance", 0, -20, 1, -20, 0, "Not Enough Coins", "Price: 400", false},
                      BuyCase{"one coin short", 0, 799, 2, 799, 0, "Not Enough Coins", "Price: 800", false},
                      BuyCase{"enough for gun 2", 0, 1000, 2, 200, 2, "Purchase Success", "UNLOCKED", true},
                      BuyCase{"exactly the price", 1, 1500, 3, 0, 3, "Purchase Success", "UNLOCKED", true},
                      BuyCase{"owned gun 0 costs nothing", 0, 500, 0, 500, 0, "", "UNLOCKED", true},
                      BuyCase{"gun 1 below an owned gun 3", 3, 900, 1, 900, 3, "", "UNLOCKED", true}));

TEST(ShopOwnership, BuyingAGunOpensTheGunsBelowItAtOnce) {
    test::ShopScene s;
    s.gm.setCoin(2000);
    s.frame();
    s.shop->btnNextItem(3);
    s.shop->buyItem();
    // 2000 less the 1500 for gun 3; this is the balance that the loop must not touch.
    ASSERT_EQ(s.gm.getCoin(), 500);
    for (int gun : {1, 2}) {
        SCOPED_TRACE(gun);
        EXPECT_FALSE(s.locked(gun));
        s.shop->btnNextItem(gun);
        EXPECT_EQ(s.detail->text, "UNLOCKED");
        EXPECT_TRUE(s.select->interactable);
        EXPECT_FALSE(s.buy->interactable);
        // Buying a gun that came with gun 3 must neither charge for it nor lower the stored unlock
        // from 3 to 1 or 2.
        s.shop->buyItem();
        EXPECT_EQ(s.gm.getCoin(), 500);
    }
    EXPECT_EQ(s.gm.getUnlockCharacter(), 3);
}

TEST(ShopPaging, ShowsOneModelThePriceAndTheBarsOfTheGun) {
    test::ShopScene s;
    // Lets the bars settle on gun 0 first, so that the movement measured below starts from a known
    // value.
    s.run(0.6);
    s.shop->btnNextItem(3);
    EXPECT_EQ(s.shop->index, 3);
    EXPECT_EQ(s.detail->text, "Price: 1500");
    EXPECT_FALSE(s.select->interactable);
    EXPECT_TRUE(s.buy->interactable);
    for (int gun = 0; gun < 4; ++gun) EXPECT_EQ(s.modelShown(gun), gun == 3) << gun;
    s.run(0.25);
    EXPECT_GT(s.shop->SliderImg[0]->fillAmount(), 0.2f);  // on its way from gun 0's 0.2 to 0.8
    EXPECT_LT(s.shop->SliderImg[0]->fillAmount(), 0.8f);
    // By now 0.75 s have passed since paging, and the bars must have reached the gun's values.
    s.run(0.5);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(s.shop->SliderImg[k]->fillAmount(), s.shop->items[3]->SpecsValues[k]) << "bar " << k;
}

struct SelectCase {
    const char* name;
    int unlockGun, gun;
    bool leaves;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class ShopSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ShopSelect, StoresAnOwnedGunAndOpensLevelSelectionThroughTheLoadingScreen) {
    const SelectCase& c = GetParam();
    test::ShopScene s;
    eng::prefs().setInt("UnlockGun", c.unlockGun);
    // A start value other than the 4 that a successful select writes, so a 3 afterwards shows that
    // the locked gun was refused.
    game::LoadingHandler::Levelindex = 3;
    game::LoadingHandler::isgameplay = true;  // the select button leaves the style as it finds it
    s.frame();
    s.shop->btnNextItem(c.gun);
    s.shop->btnSelect();
    EXPECT_EQ(s.gm.GetSelectedGun(), c.leaves ? c.gun : 0);
    EXPECT_EQ(game::LoadingHandler::Levelindex, c.leaves ? 4 : 3);
    EXPECT_TRUE(game::LoadingHandler::isgameplay);
    // The stored gun and Levelindex must be right as soon as btnSelect() returns; the scene is
    // checked only after one more frame.
    s.frame();
    EXPECT_EQ(s.scenes.activeSceneName() == game::kLoadingSceneName, c.leaves);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopSelect,
                         ::testing::Values(SelectCase{"owned gun 2", 2, 2, true}, SelectCase{"gun 0", 0, 0, true},
                                           SelectCase{"locked gun 3", 2, 3, false}));

TEST(ShopBack, OpensModeSelectionInMenuStyle) {
    test::ShopScene s;
    // Set to true beforehand, so the false below can only come from Back().
    game::LoadingHandler::isgameplay = true;
    s.frame();
    s.shop->Back();
    EXPECT_EQ(game::LoadingHandler::Levelindex, 2);
    EXPECT_FALSE(game::LoadingHandler::isgameplay);
    EXPECT_EQ(s.scenes.activeSceneName(), game::kLoadingSceneName);
}

TEST(ShopLog, DiagnosticLinesGoThroughTheDebugSwitch) {
    test::ShopScene s;
    // The true switches the log on; without it showlog() writes nothing and the list would be
    // empty.
    s.shop->debugModule = eng::Asset<game::DebugModule>::create({true});
    eng::prefs().setInt("UnlockGun", 1);
    s.gm.setCoin(100);
    eng::LogCapture capture;
    s.frame();
    s.shop->btnNextItem(2);
    s.shop->buyItem();
    s.shop->btnNextItem(1);
    s.shop->btnSelect();
    std::vector<std::string> shop;
    // Keeps the lines with the debug prefix and cuts off its 23 characters, which leaves out other
    // output such as the lines logged for preference writes.
    for (const auto& line : capture.lines())
        if (line.text.rfind("DebugModuleActivated==>", 0) == 0) shop.push_back(line.text.substr(23));
    // Compared as a whole list, so order and repeats count. Coins 100 against Price 800 is the
    // refused purchase of gun 2, and Index is 1 belongs to the selected gun.
    const std::vector<std::string> expected = {"dumy us1", "dumy us1", "Coins 100", "Price 800", "jaa", "Index is 1"};
    EXPECT_EQ(shop, expected);
}

}  // namespace
