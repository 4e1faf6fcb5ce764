// The level's end point: revealed by the mission count, it fades the screen and sends the player to the
// gun shop through the loading screen 4 s after the player walks in; no other body sets it off.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/loading_handler.h"
#include "missions/mission_complete_banner.h"
#include "objective_scene.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/canvas.h"

namespace {

using game::LoadingHandler;
using test::ObjectiveScene;

// The tag of the body that enters and whether it ends the level.
struct EntryCase {
    const char* tag;
    bool leaves;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.tag; }

// The loading record is static and outlives a test, so it is set before each case and put back
// after it, also when an ASSERT ends the case early.
class EndPointEntry : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        // The record as the level selection left it.
        LoadingHandler::Levelindex = 5;
        // The opposite of what leaving writes, so the later check sees a real change.
        LoadingHandler::isgameplay = true;
        // Differs from the resting value of 5, so an overwrite would show, and it keeps the wait
        // on the loading screen short.
        LoadingHandler::timedelay = 3;
    }
    void TearDown() override {
        LoadingHandler::Levelindex = 1;
        LoadingHandler::isgameplay = false;
        LoadingHandler::timedelay = 5;
    }
};

// Follows both pointers unchecked: the object must carry a TriggerPoint whose image is set.
eng::Image& fadeImage(const eng::GameObject& endPoint) {
    return *endPoint.getComponent<game::TriggerPoint>()->fadeImage;
}

// Reveals the end point, lets a body enter, and checks the fade at 2.5 s and the scene on both
// sides of the 4 s mark.
TEST_P(EndPointEntry, OnlyThePlayerFadesTheScreenAndLeavesForTheGunShop) {
    ObjectiveScene game;
    game.play(1);
    eng::GameObject& endPoint = game.endPoint();
    ASSERT_FALSE(endPoint.activeInHierarchy());
    // Matches the two mission targets of each level in the fixture's scene. The count is set
    // directly, so no enemies are needed, but the reveal has to be asked for as well.
    game.controller().countDestroies = 2;
    ASSERT_TRUE(game.controller().revealEndPointIfMet());
    // The end point was inactive until now, so it needs a few frames to start before something
    // enters it.
    game.run(0.1);
    eng::Image& fade = fadeImage(endPoint);
    EXPECT_TRUE(fade.gameObject().activeInHierarchy()) << "shown when the end point starts";
    EXPECT_FLOAT_EQ(fade.color.a, 0);

    endPoint.getComponent<game::TriggerPoint>()->onTriggerEnter(game.body(GetParam().tag));
    game.run(2.5);
    EXPECT_EQ(fade.color.a > 0.3f && fade.color.a < 0.7f, GetParam().leaves) << "half way through the fade";
    // 3.9 s and then 4.1 s after the entry bracket the 4 s delay.
    game.run(1.4);  // 3.9 s
    EXPECT_EQ(game.scenes.activeSceneName(), "Gameplay");
    game.run(0.2);  // 4.1 s
    if (!GetParam().leaves) {
        // Ten more seconds rule out a late departure, and the loading record must be as SetUp left
        // it.
        game.run(10);
        EXPECT_EQ(game.scenes.activeSceneName(), "Gameplay");
        EXPECT_EQ(LoadingHandler::Levelindex, 5);
        EXPECT_TRUE(LoadingHandler::isgameplay);
        return;
    }
    // The fade and the end point belong to the gameplay scene, so they are not read after this
    // change.
    EXPECT_EQ(game.scenes.activeSceneName(), "LoadingScene");
    // The gun shop's build index in the fixture.
    EXPECT_EQ(LoadingHandler::Levelindex, 3);
    EXPECT_FALSE(LoadingHandler::isgameplay) << "menu style";
    EXPECT_FLOAT_EQ(LoadingHandler::timedelay, 3) << "left as it was";
    // Just over the 3 s of timedelay, after which the loading screen opens the scene it was given.
    game.run(3.5);
    EXPECT_EQ(game.scenes.activeSceneName(), "GunShop");
}

INSTANTIATE_TEST_SUITE_P(EndPoint, EndPointEntry,
                         ::testing::Values(EntryCase{"Player", true}, EntryCase{"Enemy", false},
                                           EntryCase{"player", false}, EntryCase{"Car", false}));

TEST(EndPoint, TheEndPointAndPopupTemplatesLoadCleanly) {
    eng::LogCapture log;
    ObjectiveScene game;
    game.play(0);
    // Gathered into one string, so a failure prints every warning and error at once.
    std::string problems;
    for (const eng::LogLine& line : log.lines())
        if (line.level != eng::LogLevel::Info) problems += line.text + "\n";
    EXPECT_EQ(problems, "");
    const auto* trigger = game.endPoint().getComponent<game::TriggerPoint>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->fadeImage) << "the template carries its own fade";
    const auto* volume = game.endPoint().getComponent<eng::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    // The fixture passes no settings of its own here, so this is the template's list. It has
    // twelve entries although the fixture builds three levels.
    EXPECT_EQ(game.popup().Instructions.size(), 12u) << "one opening instruction per level";
}

// Here the physics has to notice the entry: the player's controller moves and no handler is called
// by hand.
TEST(EndPoint, WalkingIntoTheRevealedEndPointLeavesTheLevel) {
    ObjectiveScene game;
    game.play(0);
    game.controller().countDestroies = 2;
    ASSERT_TRUE(game.controller().revealEndPointIfMet());
    auto& mover = *game.controller().player->getComponent<eng::CharacterController>();
    // 30 m to the end point, walked in one second.
    for (int frame = 0; frame < 60; ++frame) {
        // 0.5 per frame over 60 frames makes the 30 units. Each move is followed by a frame, so
        // the trigger volume is tested along the way.
        mover.move({0, 0, 0.5f});
        game.run(ObjectiveScene::kFrame);
    }
    // Covers the 4 s delay with some margin, yet ends before the loading screen moves on.
    game.run(4.5);
    EXPECT_EQ(game.scenes.activeSceneName(), "LoadingScene");
    EXPECT_EQ(LoadingHandler::Levelindex, 3);
    // This test has no TearDown. The other changed field, isgameplay, is already at its resting
    // value of false after leaving.
    LoadingHandler::Levelindex = 1;
}

// The reveal is the level's big moment: the end point's banner fades in, holds and goes away by itself.
TEST(EndPoint, RevealingItShowsTheMissionCompleteBannerForAFewSeconds) {
    ObjectiveScene game;
    game.play(0);
    const auto* banner = game.endPoint().getComponent<game::MissionCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    // Checked before the reference below is taken from it.
    ASSERT_TRUE(banner->Banner);
    const eng::CanvasGroup& group = *banner->Banner;
    EXPECT_FALSE(group.gameObject().activeInHierarchy()) << "nothing shows before the targets are met";

    game.controller().countDestroies = 2;
    ASSERT_TRUE(game.controller().revealEndPointIfMet());
    // Early in the fade-in, so alpha must lie strictly between 0 and 1: the banner neither waits
    // nor jumps to full.
    game.run(0.1);
    EXPECT_TRUE(group.gameObject().activeInHierarchy());
    EXPECT_GT(group.alpha, 0);
    EXPECT_LT(group.alpha, 1) << "fading in";
    // 1.1 s after the reveal, while the banner holds at full strength.
    game.run(1);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    game.run(2.5);  // past the hold and the fade-out
    // At 3.6 s the banner's object must be switched off, not just transparent.
    EXPECT_FALSE(group.gameObject().activeInHierarchy());
}

}  // namespace
