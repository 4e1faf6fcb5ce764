// The back key (Android's back button, Escape on desktop) on the real menu screens: each screen goes one
// screen back the way its Back button does, the main menu closes its open panel first and asks before
// quitting, and the loading screen ignores it.
#include <gtest/gtest.h>

#include <ostream>

#include "flow/menu_back_key.h"
#include "menu_test_world.h"
#include "platform/core/app_services.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"

namespace {

using game::LoadingHandler;

class MenuBackKey : public ::testing::Test {
protected:
    MenuBackKey() {
        game.world.addSystem(keys);
        game.useRealGunShop();
    }
    ~MenuBackKey() override {
        game.world.removeSystem(keys);
        eng::inputState().reset();
    }
    void open(int buildIndex) {
        ASSERT_TRUE(game.scenes.loadScene(buildIndex));
        game.frame();
    }
    // Pressed and released between two frames, as a phone reports its back button; a second frame carries
    // out a scene change the press asked for.
    void pressBack() {
        eng::inputState().queue(eng::KeyEvent{eng::KeyCode::Escape, true});
        eng::inputState().queue(eng::KeyEvent{eng::KeyCode::Escape, false});
        game.frame();
        game.frame();
    }
    bool shown(const char* name) const { return game.world.find(name) != nullptr; }

    test::MenuWorld game;
    eng::InputSystem keys;  // the key state the game reads
};

struct BackCase {
    int scene;
    int levelindex;  // what the loading screen is asked to open
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << "scene " << c.scene; }

class ScreenBack : public MenuBackKey, public ::testing::WithParamInterface<BackCase> {};

TEST_P(ScreenBack, LeavesForThePreviousScreenThroughTheLoadingScreen) {
    open(GetParam().scene);
    LoadingHandler::isgameplay = true;
    pressBack();
    EXPECT_EQ(game.scene(), test::kLoadingIndex);
    EXPECT_EQ(LoadingHandler::Levelindex, GetParam().levelindex);
    EXPECT_FALSE(LoadingHandler::isgameplay);
}

// Mode selection, gun shop and level selection.
INSTANTIATE_TEST_SUITE_P(Menus, ScreenBack, ::testing::Values(BackCase{2, 1}, BackCase{3, 2}, BackCase{4, 3}));

TEST_F(MenuBackKey, MainMenuClosesItsOpenPanelFirstThenAsksBeforeQuitting) {
    open(1);
    game.tap("SettingsButton");
    ASSERT_TRUE(shown("SettingsPanel"));
    pressBack();
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("QuitPanel"));

    pressBack();
    ASSERT_TRUE(shown("QuitPanel"));
    pressBack();  // back again answers "no"
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_FALSE(eng::quitRequested());
    EXPECT_EQ(game.scene(), 1);

    pressBack();
    game.tap("QuitNoButton");
    EXPECT_FALSE(shown("QuitPanel"));
    pressBack();
    game.tap("QuitYesButton");
    EXPECT_TRUE(eng::quitRequested());
}

TEST_F(MenuBackKey, LoadingScreenIgnoresIt) {
    LoadingHandler::Levelindex = 2;
    open(test::kLoadingIndex);
    EXPECT_EQ(game::topMenuBackKey(), nullptr);
    pressBack();
    EXPECT_EQ(game.scene(), test::kLoadingIndex);
    game.secondsUntilSceneChange();
    EXPECT_EQ(game.scene(), 2);
}

}  // namespace
