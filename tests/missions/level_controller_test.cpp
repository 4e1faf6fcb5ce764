// The open-world level controller: which level goes live from the stored progress (with a stored value
// past the level list), the target count that reveals the end point, the ad a minute into every load,
// and the end point's minimap marker.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/math_expect.h"
#include "flow/game_enums.h"
#include "mission_scene.h"
#include "missions/minimap_markers.h"
#include "platform/core/log.h"

namespace {

using test::MissionScene;

// One start of the gameplay scene: the progress stored beforehand, the level index that must go
// live and the exact log that goes with it.
struct LevelStartCase {
    const char* label;
    std::optional<int> stored;  // "CompletedLevel", absent on a fresh install
    int live;
    std::vector<std::string> lines;  // every log line of the start, in order
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; failures then show the label instead of raw bytes.
void PrintTo(const LevelStartCase& c, std::ostream* os) { *os << c.label; }

class LevelStart : public ::testing::TestWithParam<LevelStartCase> {};

TEST_P(LevelStart, StoredProgressPicksTheOnlyActiveLevelAndPlacesThePlayer) {
    const LevelStartCase& c = GetParam();
    MissionScene game;  // four levels; the scene file says level 2
    // Has to come before play(), which runs the controller's start. The fixture opens an empty
    // store, so skipping this leaves the key absent.
    if (c.stored) eng::prefs().setInt("CompletedLevel", *c.stored);
    eng::LogCapture log;
    game.play();

    std::vector<std::string> lines;
    for (const eng::LogLine& line : log.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
    // A stored value is in range exactly when it equals the live level, with an absent one counted
    // as 0: stored 3 and live 3 expect no warning, stored 11 and live 3 expect one.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), c.live == c.stored.value_or(0) ? 0 : 1) << "the out-of-range line warns";
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
    EXPECT_EQ(game.controller().Metro_Levelno, c.live);
    // Checks the inactive levels as well as the live one. The bound is the fixture's default level
    // count.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.object(MissionScene::levelPath(i)).activeSelf(), i == c.live) << "level " << i;
    // The fixture spaces the levels 100 apart and turns each start point 30 degrees further than
    // the one before, so a player put at the wrong start fails: index 3 has its level at x 400 and
    // its start turned by 90.
    const eng::Transform& start = game.object(MissionScene::levelPath(c.live) + "/StartPoint").transform();
    const eng::Transform& player = game.object("Player").transform();
    EXPECT_TRUE(math_expect::near(player.position(), start.position()));
    EXPECT_TRUE(math_expect::sameRotation(player.rotation(), start.rotation()));
    // Playing a level never writes the progress counter.
    EXPECT_EQ(eng::prefs().hasKey("CompletedLevel"), c.stored.has_value());
    // No case stores -7, so as a fallback it tells an absent key from a written one.
    EXPECT_EQ(eng::prefs().getInt("CompletedLevel", -7), c.stored.value_or(-7));
}

// A value past either end is moved to the nearest level: 11 becomes 3 and -1 becomes 0. The
// "playerPref" line appears only when a value is stored, and shows the scene file's 2 rather than
// that value.
INSTANTIATE_TEST_SUITE_P(
    Missions, LevelStart,
    ::testing::Values(
        LevelStartCase{"fresh install", std::nullopt, 0, {"level value0"}},
        LevelStartCase{"stored progress 3", 3, 3, {"playerPref value= 2", "Metro_Levelno value= 3", "level value3"}},
        LevelStartCase{"stored progress 0", 0, 0, {"playerPref value= 2", "Metro_Levelno value= 0", "level value0"}},
        LevelStartCase{"stored progress past the levels",
                       11,
                       3,
                       {"playerPref value= 2",
                        "Metro_LevelController: stored level 11 is outside the 4 levels; playing level 3",
                        "Metro_Levelno value= 3", "level value3"}},
        LevelStartCase{"stored progress below zero",
                       -1,
                       0,
                       {"playerPref value= 2",
                        "Metro_LevelController: stored level -1 is outside the 4 levels; playing level 0",
                        "Metro_Levelno value= 0", "level value0"}}));

// A stored level is set on purpose: with no levels to choose from, the start must report one error
// and not the out-of-range warning. The objective calls must then answer false without a live
// level, and the ad timer must still run.
TEST(Missions, ASceneWithoutLevelsLogsOneErrorAndStillSchedulesTheAd) {
    MissionScene game({.levels = 0});
    eng::prefs().setInt("CompletedLevel", 3);
    eng::LogCapture log;
    game.play();
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    EXPECT_FALSE(game.controller().objectiveMet());
    EXPECT_FALSE(game.controller().revealEndPointIfMet());
    game.run(60.1);
    EXPECT_TRUE(game.object("Ads").activeSelf());
}

struct CountStep {
    int add;             // counted destructions before the test
    bool endPointShown;  // after the test
};
struct TargetCase {
    const char* label;
    std::vector<CountStep> steps;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.label; }

class TargetCount : public ::testing::TestWithParam<TargetCase> {};

// Every step adds to the counter and then tests the objective, as a broken prop does.
TEST_P(TargetCount, TheEndPointShowsOnlyWhenTheCountEqualsTheTarget) {
    MissionScene game({.missionTargets = 2});
    eng::prefs().setInt("CompletedLevel", 1);
    game.play();
    game::Metro_LevelController& levels = game.controller();
    // Fetched after play(), since the object exists only once the scene is loaded; index 1 matches
    // the stored progress above.
    eng::GameObject& endPoint = game.object(MissionScene::levelPath(1) + "/EndPoint");
    for (const CountStep& step : GetParam().steps) {
        levels.countDestroies += step.add;
        levels.revealEndPointIfMet();
        EXPECT_EQ(endPoint.activeSelf(), step.endPointShown) << "at count " << levels.countDestroies;
    }
    EXPECT_FALSE(game.object("Gun Trigger").activeSelf()) << "a prop break shows only the end point";
    for (int other : {0, 2, 3}) EXPECT_FALSE(game.object(MissionScene::levelPath(other) + "/EndPoint").activeSelf());
}

// The test is for equality, not for reaching the target of 2: a jump straight to 3, or from 1 to
// 3, leaves the end point hidden. Counts 1, 2, 3 show it at 2, and the later miss at 3 does not
// hide it again.
INSTANTIATE_TEST_SUITE_P(
    Missions, TargetCount,
    ::testing::Values(TargetCase{"one at a time", {{1, false}, {1, true}}},
                      TargetCase{"shown stays shown past the target", {{1, false}, {1, true}, {1, true}}},
                      TargetCase{"passing the target untested", {{3, false}}},
                      TargetCase{"tested past the target", {{1, false}, {2, false}}}));

TEST(Missions, TheAdObjectShowsAMinuteIntoEveryLoadOnce) {
    MissionScene game;
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        game.play();
        // Looked up again on each pass, because play() loads the scene anew and the previous
        // load's controller and ad object are not the ones to check.
        game::Metro_LevelController* controller = &game.controller();
        eng::GameObject& ads = game.object("Ads");
        game.run(59.9);
        EXPECT_FALSE(ads.activeSelf());
        EXPECT_TRUE(controller->isInvoking("ActiveAds"));
        // The two runs bracket the minute: 59.9 s is just short of it, and 0.2 s more takes it to
        // about 60.1.
        game.run(0.2);
        EXPECT_TRUE(ads.activeSelf());
        EXPECT_FALSE(controller->isInvoking()) << "one call, not a repeat";
    }
}

// At half speed 100 s of ticks give about 50 s of game time, too little for the ad, and 21 more
// bring it to about 60.5.
TEST(Missions, TheAdWaitsInGameTime) {
    MissionScene game;
    game.play();
    eng::Time::setTimeScale(0.5f);
    game.run(100);
    EXPECT_FALSE(game.object("Ads").activeSelf());
    game.run(21);
    EXPECT_TRUE(game.object("Ads").activeSelf());
}

// The remover lambda below captures nothing, so it passes the object it was given back through
// this variable.
eng::GameObject* markersRemovedFrom = nullptr;

// The first call has no remover installed and must do nothing, without a log line; the second must
// hand over the end point of the live level, index 2.
TEST(Missions, DestroyItemRemovesTheLiveEndPointsMarkersThroughTheMinimap) {
    MissionScene game;
    eng::prefs().setInt("CompletedLevel", 2);
    game.play();
    eng::LogCapture log;
    game.controller().DestroyItem();  // no minimap in the scene
    EXPECT_TRUE(log.lines().empty());

    game::setMinimapMarkerRemover([](eng::GameObject& o) { markersRemovedFrom = &o; });
    game.controller().DestroyItem();
    // The remover is process-wide, so it is taken out again before other tests run.
    game::setMinimapMarkerRemover(nullptr);
    EXPECT_EQ(markersRemovedFrom, &game.object(MissionScene::levelPath(2) + "/EndPoint"));
}

}  // namespace
