// The open-world scene's small components: the kept GameHandler and its SaveLevel, the SceneController's
// reload after the player's death and its keys, and the SimpleLevelTransition trigger.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "mission_scene.h"
#include "missions/game_handler.h"
#include "missions/scene_controller.h"
#include "missions/simple_level_transition.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"

namespace {

using test::MissionScene;

// Each start of the gameplay scene writes one "level value" line: counting them counts the loads.
int gameplayStarts(const eng::LogCapture& log) { return log.countContaining("level value"); }

// The scene is loaded three times and brings its own handler each time. The first one survives the
// loads, and the later two must give way to it.
TEST(Missions, GameHandlerCopiesOfLaterLoadsRemoveThemselves) {
    MissionScene game;
    // Set before the first load, because the handler reports this value when it starts.
    eng::prefs().setInt("SelectedLevel", 4);
    eng::LogCapture log;
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(game.scenes.loadScene("Handler"));
        game.run(0.1);
    }
    std::vector<game::GameHandler*> handlers;
    game.world.findObjectsOfType(handlers);
    // Stops the test here when the count is wrong, since the next check reads the first element.
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0], game::GameHandler::Instance.get());
    EXPECT_EQ(log.countContaining("level Value= 4"), 1) << "only the kept copy starts";
}

// Each call stores level_Index + 1 and reads it back into the field, so two calls take 2 to 3 and
// then to 4.
TEST(Missions, SaveLevelStoresTheNextLevelAndTakesItBack) {
    MissionScene game;
    ASSERT_TRUE(game.scenes.loadScene("Handler"));
    game::GameHandler& handler = *game::GameHandler::Instance.get();
    // Set by hand after the load, so the result does not depend on what the handler read at its
    // start.
    handler.level_Index = 2;
    handler.SaveLevel();
    EXPECT_EQ(handler.level_Index, 3);
    handler.SaveLevel();
    EXPECT_EQ(handler.level_Index, 4);
    EXPECT_EQ(game::GameManager::instance().getSelectedLevel(), 4) << "the same entry as the level selection's";
}

// One way to configure the reload. The settings are JSON text placed after the component's type,
// so they start with a comma or are empty.
struct DeathCase {
    const char* label;
    std::string settings;  // the SceneController entry's settings
    double reloadAfter;    // seconds after the death; < 0: never
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.label; }

class ReloadAfterDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(ReloadAfterDeath, TheSceneReloadsOnceAfterTheDelay) {
    const DeathCase& c = GetParam();
    // The raw string leaves the component entry open, and the case's settings and the closing
    // brace complete it.
    MissionScene game({.moreComponents = R"(, {"type": "SceneController")" + c.settings + "}"});
    game.play();
    game.run(1);
    // Captured after the first start of the scene, so the counts below hold reloads alone.
    eng::LogCapture log;
    game.object("Player").getComponent<test::MissionPlayer>()->dead = true;
    if (c.reloadAfter >= 0) {
        // Brackets the delay by 0.1 s on both sides: for 4 s it checks at 3.9 s and 4.1 s, for 1.5
        // s at 1.4 s and 1.6 s.
        game.run(c.reloadAfter - 0.1);
        EXPECT_EQ(gameplayStarts(log), 0) << "too early";
        game.run(0.2);
        EXPECT_EQ(gameplayStarts(log), 1);
        // The player is looked up again, because the reload replaced the object that was marked
        // dead.
        EXPECT_FALSE(game.object("Player").getComponent<test::MissionPlayer>()->dead) << "a fresh player";
    }
    // Long enough for a second reload to show: the fresh player is alive, so the count must stay
    // at one. With the reload switched off, this is the whole wait.
    game.run(10);
    EXPECT_EQ(gameplayStarts(log), c.reloadAfter >= 0 ? 1 : 0);
}

// The first case gives no SecondsToReset, so its 4 s come from the component's default. The last
// gives no settings and shows that the reload is off by default.
INSTANTIATE_TEST_SUITE_P(
    Missions, ReloadAfterDeath,
    ::testing::Values(DeathCase{"default delay", R"(, "ResetLevelWhenPlayerDie": true)", 4.0},
                      DeathCase{"own delay", R"(, "ResetLevelWhenPlayerDie": true, "SecondsToReset": 1.5)", 1.5},
                      DeathCase{"switched off", "", -1}));

// One key press against one configuration, with the two effects it may have.
struct KeyCase {
    const char* label;
    eng::KeyCode key;
    std::string settings;
    bool quits, reloads;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class SceneKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SceneKeys, EscapeQuitsAndPReloadsOnlyWhenSwitchedOn) {
    const KeyCase& c = GetParam();
    MissionScene game({.moreComponents = R"(, {"type": "SceneController")" + c.settings + "}"});
    // Declared after the scene and so destroyed before it, which is why it must be removed from
    // the world at the end of the test.
    eng::InputSystem input;
    game.world.addSystem(input);
    // The quit request is global, so one left by an earlier test would make this one pass or fail
    // wrongly.
    eng::clearQuitRequest();
    game.play();
    eng::LogCapture log;
    // No release follows, so the key stays down for the whole run. The expected single reload
    // shows that holding it does not reload again.
    eng::inputState().queue(eng::KeyEvent{c.key, true});
    game.run(0.1);
    EXPECT_EQ(eng::quitRequested(), c.quits);
    EXPECT_EQ(gameplayStarts(log), c.reloads ? 1 : 0);
    eng::clearQuitRequest();
    // The key would otherwise still be down for the next test that uses the shared input state.
    eng::inputState().reset();
    game.world.removeSystem(input);
}

// The two "off" cases switch on the other key's setting, so they also show that each key obeys its
// own setting.
INSTANTIATE_TEST_SUITE_P(
    Missions, SceneKeys,
    ::testing::Values(KeyCase{"Escape, quit on", eng::KeyCode::Escape, R"(, "ExitGameWhenPressEsc": true)", true, false},
                      KeyCase{"Escape, quit off", eng::KeyCode::Escape, R"(, "ResetLevelWhenPressP": true)", false,
                              false},
                      KeyCase{"P, reload on", eng::KeyCode::P, R"(, "ResetLevelWhenPressP": true)", false, true},
                      KeyCase{"P, reload off", eng::KeyCode::P, R"(, "ExitGameWhenPressEsc": true)", false, false}));

// The tag of the entering body and the scene that is active right after it enters.
struct TransitionCase {
    const char* tag;
    const char* sceneAfter;
};
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.tag; }

class LevelTransition : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(LevelTransition, OnlyThePlayerOpensTheNamedScene) {
    MissionScene game;
    game.play();
    eng::GameObject& door = game.world.createObject("Door");
    // No scene name is set here, so "Hub" is the component's own default.
    auto& transition = *door.addComponent<game::SimpleLevelTransition>();
    eng::GameObject& body = game.world.createObject("Body");
    body.setTag(GetParam().tag);
    transition.onTriggerEnter(*body.addComponent<eng::BoxCollider>());
    // Read without a frame in between: the scene has to change within the handler call.
    EXPECT_EQ(game.scenes.activeSceneName(), GetParam().sceneAfter);
}

// The lower-case "player" shows that the tag comparison respects case.
INSTANTIATE_TEST_SUITE_P(Missions, LevelTransition,
                         ::testing::Values(TransitionCase{"Player", "Hub"}, TransitionCase{"Untagged", "Gameplay"},
                                           TransitionCase{"player", "Gameplay"}, TransitionCase{"Enemy", "Gameplay"}));

}  // namespace
