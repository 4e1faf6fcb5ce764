// The safe area: the part of a phone's screen that no notch, cut-out or system bar covers. Every button of
// every menu screen stays inside it, while the screens' backgrounds still fill the whole screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "flow/menu_panel_switch.h"
#include "menu_test_world.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/widgets.h"

namespace {

struct RectCase {
    const char* label;
    eng::SafeAreaInsets insets;
    eng::Rect safe;  // on a 2340 x 1080 screen
};
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.label; }

class SafeAreaRect : public ::testing::TestWithParam<RectCase> {
protected:
    void TearDown() override { eng::setSafeAreaInsets({}); }
};

TEST_P(SafeAreaRect, IsTheScreenLessItsInsets) {
    eng::setSafeAreaInsets(GetParam().insets);
    const eng::Rect r = eng::safeAreaRect({2340, 1080});
    const eng::Rect& want = GetParam().safe;
    EXPECT_FLOAT_EQ(r.x, want.x);
    EXPECT_FLOAT_EQ(r.y, want.y);
    EXPECT_FLOAT_EQ(r.width, want.width);
    EXPECT_FLOAT_EQ(r.height, want.height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaRect,
    ::testing::Values(RectCase{"desktop", {}, {0, 0, 2340, 1080}},
                      RectCase{"notch left, gesture bar", {130, 0, 0, 50}, {130, 50, 2210, 1030}},
                      RectCase{"cut-outs both sides", {100, 20, 100, 0}, {100, 0, 2140, 1060}},
                      // Insets that meet leave an empty area where they overlap, never a negative one.
                      RectCase{"insets wider than the screen", {2000, 0, 1000, 0}, {1670, 0, 0, 1080}}));

TEST_F(SafeAreaRect, NegativeOrNonFiniteInsetsAreRefusedAndTheOldOnesKept) {
    const eng::SafeAreaInsets phone{130, 0, 0, 50};
    eng::setSafeAreaInsets(phone);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        eng::LogCapture log;
        eng::setSafeAreaInsets({0, bad, 0, 0});
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(eng::safeAreaInsets(), phone);
    }
}

class MenuSafeArea : public ::testing::Test {
protected:
    MenuSafeArea() { game.useRealGunShop(); }
    ~MenuSafeArea() override { eng::setSafeAreaInsets({}); }

    void open(int buildIndex) {
        ASSERT_TRUE(game.scenes.loadScene(buildIndex));
        game.frame();
        game.frame();  // laid out with the settings the first frame's starts made
    }
    static bool inside(const eng::Rect& r, const eng::Rect& area) {
        const float slack = 0.5f;
        return r.x >= area.x - slack && r.y >= area.y - slack && r.xMax() <= area.xMax() + slack &&
               r.yMax() <= area.yMax() + slack;
    }
    // Every active button of the screen, as laid out.
    std::vector<const eng::RectTransform*> buttons() const {
        std::vector<eng::Button*> found;
        game.world.findObjectsOfType(found);
        std::vector<const eng::RectTransform*> rects;
        for (const eng::Button* b : found) rects.push_back(b->gameObject().getComponent<eng::RectTransform>());
        return rects;
    }
    void expectButtonsInside(const eng::Rect& safe) const {
        const auto rects = buttons();
        EXPECT_FALSE(rects.empty());
        for (const eng::RectTransform* r : rects) {
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(inside(r->screenRect(), safe))
                << r->gameObject().name() << " at " << r->screenRect().x << ", " << r->screenRect().y << " size "
                << r->screenRect().width << " x " << r->screenRect().height;
        }
    }

    test::MenuWorld game;
};

TEST_F(MenuSafeArea, EveryButtonOfEveryMenuStaysInsideWhileBackgroundsFillTheScreen) {
    eng::setScreenSize(2340, 1080);  // a 19.5:9 phone in landscape
    eng::setSafeAreaInsets({130, 0, 60, 50});
    const eng::Rect screen{0, 0, 2340, 1080};
    const eng::Rect safe = eng::safeAreaRect({2340, 1080});
    for (int scene : {1, 2, 3, 4}) {
        SCOPED_TRACE(scene);
        open(scene);
        expectButtonsInside(safe);
        if (const eng::GameObject* background = game.world.find("Background")) {
            const eng::Rect r = background->getComponent<eng::RectTransform>()->screenRect();
            EXPECT_FLOAT_EQ(r.width, screen.width);
            EXPECT_FLOAT_EQ(r.height, screen.height);
        }
    }
    // The main menu's panels dim the whole screen; their buttons are inside the safe area too.
    for (const char* opener : {"MainMenu", "QuitDialog"}) {  // the settings panel, the quit question
        SCOPED_TRACE(opener);
        open(1);
        game.world.find(opener)->getComponent<game::MenuPanelSwitch>()->Show();
        game.frame();
        expectButtonsInside(safe);
    }
}

TEST_F(MenuSafeArea, ALaterChangeOfInsetsOrScreenIsFollowed) {
    eng::setScreenSize(2340, 1080);
    open(4);
    expectButtonsInside({0, 0, 2340, 1080});
    const eng::GameObject* back = game.world.find("BackButton");
    ASSERT_NE(back, nullptr);
    const float leftBefore = back->getComponent<eng::RectTransform>()->screenRect().x;

    eng::setSafeAreaInsets({150, 0, 150, 0});  // the phone reports its cut-out after start
    game.frame();
    game.frame();
    expectButtonsInside(eng::safeAreaRect({2340, 1080}));
    EXPECT_FLOAT_EQ(back->getComponent<eng::RectTransform>()->screenRect().x, leftBefore + 150);

    eng::setScreenSize(2400, 1080);  // the window resized to a 20:9 phone's screen
    game.frame();
    game.frame();
    expectButtonsInside(eng::safeAreaRect({2400, 1080}));
    EXPECT_FLOAT_EQ(back->getComponent<eng::RectTransform>()->screenRect().x, leftBefore + 150);
}

}  // namespace
