// The loading screen: the hand-off record decides what opens next, how long the bar fills and whether
// the next scene loads asynchronously; all of it runs on real time.
#include <gtest/gtest.h>

#include <ostream>

#include "flow/loading_handler.h"
#include "menu_test_world.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"

namespace {

struct LoadingCase {
    const char* name;
    int levelindex;
    float timedelay;
    bool isgameplay;
    float timeScaleAfterStart;  // a gameplay pause that outlives the loading screen's own reset
    int expectedScene;
    double expectedSeconds;     // real time from the loading screen's start to the next scene
};
void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.name; }

class MenuLoading : public ::testing::TestWithParam<LoadingCase> {
protected:
    test::MenuWorld game;
    eng::Image& bar() const { return *game.find<game::LoadingHandler>()->slider; }
};

TEST_P(MenuLoading, BarFillsOnRealTimeThenTheRecordedSceneOpens) {
    const LoadingCase& c = GetParam();
    game::LoadingHandler::Levelindex = c.levelindex;
    game::LoadingHandler::timedelay = c.timedelay;
    game::LoadingHandler::isgameplay = c.isgameplay;
    eng::Time::setTimeScale(0);
    ASSERT_TRUE(game.scenes.loadScene(game::kLoadingSceneName));
    game.frame();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // the loading screen resets a pause it finds
    eng::Time::setTimeScale(c.timeScaleAfterStart);

    game.run(c.expectedSeconds - 0.1);
    EXPECT_EQ(game.scene(), test::kLoadingIndex);
    const float fillSeconds = c.isgameplay ? game::kGameplayFillSeconds : c.timedelay;
    EXPECT_NEAR(bar().fillAmount(), (c.expectedSeconds - 0.1) / fillSeconds, 0.03);

    game.run(0.2);
    EXPECT_EQ(game.scene(), c.expectedScene);
}

INSTANTIATE_TEST_SUITE_P(
    Record, MenuLoading,
    ::testing::Values(LoadingCase{"first launch: 5 s fill into the main menu", 1, 5.0f, false, 1, 1, 5.0},
                      LoadingCase{"after Play: 3 s fill into mode selection", 2, 3.0f, false, 1, 2, 3.0},
                      LoadingCase{"menu style under time scale 0", 4, 3.0f, false, 0, 4, 3.0},
                      LoadingCase{"gameplay style: async load after 3 s of real time, paused", 5, 3.0f, true, 0, 5,
                                  3.0},
                      LoadingCase{"gameplay style with the first-run delay", 5, 5.0f, true, 1, 5, 5.0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MenuLoadingRecord, StartsAtItsFirstRunValues) {
    test::resetMenuStatics();
    EXPECT_EQ(game::LoadingHandler::Levelindex, 1);
    EXPECT_EQ(game::LoadingHandler::timedelay, 5.0f);
    EXPECT_FALSE(game::LoadingHandler::isgameplay);
}

TEST(MenuLoadingRecord, IndexWithoutASceneOpensTheMainMenuWithOneLine) {
    for (int bad : {42, -3, test::kLoadingIndex}) {
        SCOPED_TRACE(bad);
        test::MenuWorld game;
        game::LoadingHandler::Levelindex = bad;
        game::LoadingHandler::timedelay = 0.5f;
        ASSERT_TRUE(game.scenes.loadScene(game::kLoadingSceneName));
        eng::LogCapture log;
        game.run(1.0);
        EXPECT_EQ(log.countContaining("is not a scene to open; opening the main menu"), 1);
        EXPECT_EQ(game.scene(), 1);
        EXPECT_EQ(game::LoadingHandler::Levelindex, bad);  // the record itself is left alone
    }
}

}  // namespace
