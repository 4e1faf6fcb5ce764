// The menu chain driven by taps on the on-screen buttons: what each button records and where it leads,
// the main menu's volumes, pages and quit, and the time-scale reset of every menu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flow/game_enums.h"
#include "flow/game_manager.h"
#include "flow/main_menu_ui_handler.h"
#include "flow/menu_highlight.h"
#include "flow/menu_pages.h"
#include "menu_test_world.h"
#include "platform/core/log.h"
#include "platform/input/pointer.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

namespace {

using game::LoadingHandler;

// A button that leaves a screen does not open its target itself: it fills in the hand-off record
// in LoadingHandler and opens the loading screen, which then opens the recorded scene. Tests
// therefore check the record right after the tap and the arrival through throughLoading().
class MenuFlow : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE leaves this helper but not the test that called it, so later checks
    // would then run on the wrong scene.
    void open(int buildIndex) {
        ASSERT_TRUE(game.scenes.loadScene(buildIndex));
        game.frame();
    }
    void tap(const char* name) { game.tap(name); }
    // Passes the loading screen that a button opened; returns the scene it led to.
    int throughLoading() {
        EXPECT_EQ(game.scene(), test::kLoadingIndex);
        game.secondsUntilSceneChange();
        game.frame();
        return game.scene();
    }
    // Looks the handler up on each call, so it still works after the scene has been reopened; do
    // not keep the returned reference across open(). Nothing is checked for null, so the main menu
    // must be the current scene.
    eng::Slider& slider(eng::Ref<eng::GameObject> game::MainMenuUIHandler::*which) const {
        return *(game.find<game::MainMenuUIHandler>()->*which)->getComponent<eng::Slider>();
    }
    std::string text(const char* name) const { return game.world.find(name)->getComponent<eng::Text>()->text; }

    test::MenuWorld game;
};

TEST_F(MenuFlow, NewPlayerWalksFromTheMainMenuIntoTheGameplayScene) {
    open(1);
    tap("PlayButton");
    EXPECT_EQ(LoadingHandler::Levelindex, 2);
    EXPECT_EQ(LoadingHandler::timedelay, 3.0f);
    EXPECT_FALSE(LoadingHandler::isgameplay);
    EXPECT_EQ(throughLoading(), 2);

    tap("Mode2Card");  // the second mode only selects itself
    EXPECT_EQ(game.scene(), 2);
    EXPECT_EQ(game::ModeSelectionManager::modeno, 1);
    EXPECT_EQ(game::GameManager::instance().getSelectedMode(), 1);
    EXPECT_TRUE(game::isHighlighted(game.world.find("Mode2Card")));
    EXPECT_FALSE(game::isHighlighted(game.world.find("Mode1Card")));
    tap("NextButton");
    EXPECT_EQ(LoadingHandler::Levelindex, 3);
    EXPECT_EQ(throughLoading(), 3);

    // This fixture does not call useRealGunShop(), so the step out of scene 3 is a direct call
    // instead of a tap.
    game::openThroughLoadingScreen(4);  // the gun shop's select button
    EXPECT_EQ(throughLoading(), 4);
    ASSERT_NE(game.world.find("SniperLevels"), nullptr);  // the second mode's panel
    EXPECT_EQ(game.world.find("CityLevels"), nullptr);
    tap("NextButton");
    EXPECT_EQ(LoadingHandler::Levelindex, 5);
    EXPECT_TRUE(LoadingHandler::isgameplay);
    // Still the 3 seconds PlayButton wrote at the start of the walk; the later buttons leave the
    // delay alone.
    EXPECT_EQ(LoadingHandler::timedelay, 3.0f);
    EXPECT_EQ(game::GameManager::instance().getSelectedLevel(), 0);
    EXPECT_EQ(throughLoading(), 5);

    EXPECT_EQ(game.trace, (std::vector<int>{1, 6, 2, 6, 3, 6, 4, 6, 5}));
}

// After game.tap() the loading screen is already open, whereas tapUiObject() leaves the frames to
// the caller, so they are counted by hand here.
TEST_F(MenuFlow, AScriptedTapOnAButtonThatLeavesTheSceneTakesEffectAtTheNextFrame) {
    open(1);
    ASSERT_TRUE(eng::tapUiObject("PlayButton"));  // between frames, as a headless script taps
    EXPECT_EQ(game.scene(), 1);  // nothing is pressed before the frame starts
    game.frame();                // the press asks for the loading screen, which opens a frame later
    game.frame();
    EXPECT_EQ(game.scene(), test::kLoadingIndex);
    EXPECT_EQ(LoadingHandler::Levelindex, 2);
}

struct ButtonCase {
    int scene;
    const char* button;
    int levelindex;
    bool isgameplay;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "scene " << c.scene << " " << c.button; }

class MenuButtons : public MenuFlow, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtons, RecordTheNextSceneAndOpenTheLoadingScreenAtOnce) {
    const ButtonCase& c = GetParam();
    open(c.scene);
    // Starting from the opposite value makes a button that leaves the flag alone fail: BackButton
    // expects false, so the flag is true before its tap.
    LoadingHandler::isgameplay = !c.isgameplay;  // each button writes the style itself
    tap(c.button);
    EXPECT_EQ(game.scene(), test::kLoadingIndex);
    EXPECT_EQ(LoadingHandler::Levelindex, c.levelindex);
    EXPECT_EQ(LoadingHandler::isgameplay, c.isgameplay);
    EXPECT_EQ(LoadingHandler::timedelay, 5.0f);  // only Play writes the delay
}

INSTANTIATE_TEST_SUITE_P(Handlers, MenuButtons,
                         ::testing::Values(ButtonCase{2, "Mode1Card", 3, false}, ButtonCase{2, "NextButton", 3, false},
                                           ButtonCase{2, "BackButton", 1, false},
                                           ButtonCase{4, "NextButton", 5, true},
                                           ButtonCase{4, "BackButton", 3, false}));

TEST_F(MenuFlow, EveryMenuAndTheLoadingScreenRunAtTimeScaleOne) {
    for (int scene : {1, 2, 4, test::kLoadingIndex}) {
        SCOPED_TRACE(scene);
        // Set again before each load; otherwise the second screen would find the 1 left by the
        // first and pass without resetting anything.
        eng::Time::setTimeScale(0);
        open(scene);
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    }
}

TEST_F(MenuFlow, MainMenuShowsCoinsAndTheStoredVolumesAndStoresTheSliders) {
    struct Case {
        bool stored;
        float music, sound;
    };
    // The order matters: the first pass needs preferences without volume keys, to see the defaults
    // 0.3 and 0.7 shown and written. That pass leaves both keys behind, and the second overwrites
    // them with 0.9 and 0.1 before reopening the menu.
    for (const Case c : {Case{false, 0.3f, 0.7f}, Case{true, 0.9f, 0.1f}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored) {
            eng::prefs().setFloat("MusicVolume", c.music);
            eng::prefs().setFloat("SoundVolume", c.sound);
        }
        game::GameManager::instance().setCoin(1250);
        open(1);
        EXPECT_EQ(text("CoinsText"), "1250");
        EXPECT_FLOAT_EQ(slider(&game::MainMenuUIHandler::musicvolumeslider).value(), c.music);
        EXPECT_FLOAT_EQ(slider(&game::MainMenuUIHandler::soundvolumeslider).value(), c.sound);
        EXPECT_TRUE(eng::prefs().hasKey("MusicVolume"));
        EXPECT_TRUE(eng::prefs().hasKey("SoundVolume"));
        EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume"), c.music);
    }
    tap("SettingsButton");
    slider(&game::MainMenuUIHandler::musicvolumeslider).setValue(0.55f);
    slider(&game::MainMenuUIHandler::soundvolumeslider).setValue(0.25f);
    // Checked before the panel is closed, so the sliders must store on the change itself and not
    // on BackSettingsButton.
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume"), 0.55f);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("SoundVolume"), 0.25f);
    tap("BackSettingsButton");
    EXPECT_EQ(game.world.find("SettingsPanel"), nullptr);  // hidden again
}

TEST_F(MenuFlow, MainMenuOpensItsThreePagesAndQuits) {
    open(1);
    for (const char* b : {"MoreGamesButton", "RateUsButton", "PrivacyButton"}) tap(b);
    ASSERT_EQ(eng::openedURLs().size(), 3u);
    // rfind with position 0 can match only at the start, so 0 means the address begins with the
    // prefix; anything else gives npos.
    for (const std::string& url : eng::openedURLs()) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_FALSE(eng::quitRequested());
    // Unlike the back key, this button requests the quit without the QuitPanel question.
    tap("ExitButton");
    EXPECT_TRUE(eng::quitRequested());
}

TEST_F(MenuFlow, ButtonClicksAskTheSoundManagerForClick) {
    open(1);
    eng::LogCapture log;
    tap("PrivacyButton");
    EXPECT_EQ(log.countContaining("has no receiver"), 0);
    // Silence in the log would also fit a button that sends no message. Removing the receiver
    // makes the message visible: the next tap must log one line, and the capture spans both taps.
    game.world.destroy(*game.world.find("AudioManager"));
    game.frame();
    tap("PrivacyButton");
    EXPECT_EQ(log.countContaining("SendMessage play has no receiver"), 1);
}

class MenuPages : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "settings");
        eng::setAssetRoot(folder.path().string());
        eng::setHeadlessServices(true);
        eng::clearOpenedURLs();
    }
    void TearDown() override {
        eng::clearOpenedURLs();
        eng::setAssetRoot(savedRoot);
    }
    test::TempFolder folder;
    // Initialised when the fixture is constructed, before SetUp() points the asset root at the
    // temporary folder. TearDown() puts it back while that folder object still exists.
    std::string savedRoot = eng::assetRoot();
};

TEST_F(MenuPages, AnAddressTheOpenerRefusesOrAMissingEntryOpensNothing) {
    struct Case {
        const char* file;
        const char* logged;
    };
    // The first two addresses are found but refused by the opener; the others fail earlier, on a
    // missing key, a value that is not a string and a cut-off file. The first literal needs the
    // delimiter j because its text contains a closing parenthesis followed by a quote, which would
    // end a plain raw string.
    const Case cases[] = {
        {R"j({"Privacy": "javascript:alert(1)"})j", "Refused to open URL: javascript:alert(1)"},
        {R"({"Privacy": "file:///etc/passwd"})", "Refused to open URL: file:///etc/passwd"},
        {R"({"Rateus": "https://example.com/app"})", "no address for \"Privacy\""},
        {R"({"Privacy": 7})", "no address for \"Privacy\""},
        {R"({"Privacy": )", "not valid JSON"},
    };
    // The file is rewritten on each pass with no reload call, so openConfiguredPage() has to read
    // it afresh each time; a cached copy would log the wrong message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write("settings/pages.json", c.file);
        eng::LogCapture log;
        EXPECT_FALSE(game::openConfiguredPage("Privacy"));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(eng::openedURLs().empty());
    }
}

}  // namespace
