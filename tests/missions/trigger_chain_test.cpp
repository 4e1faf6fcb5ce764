// The triggers of a level's chain: LevelTrigger's fade and hand-over to the next point, the one-shot
// message point, the car checkpoints, the scripted event's delayed start and the mission contact's talk and
// walk-away; each only for its own tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "missions/agent_point.h"
#include "missions/check_point_script.h"
#include "missions/level_trigger.h"
#include "missions/trigger_event.h"
#include "missions/trigger_message_script.h"
#include "objective_scene.h"
#include "platform/nav/path_follower.h"
#include "platform/ui/graphic.h"

namespace {

using test::ObjectiveScene;

// The level's opening pop-up has come and gone.
void playPastOpening(ObjectiveScene& game) {
    game.play(0);
    // 17 s outlast the opening message. Without this wait, a later check of the panel could be met
    // by the opening pop-up instead of the trigger's own.
    game.run(17);
}

// Makes a top-level object, owned by the world. Passing false gives the targets that a trigger is
// expected to switch on.
eng::GameObject& object(ObjectiveScene& game, const std::string& name, bool active = true) {
    eng::GameObject& o = game.world.createObject(name);
    o.setActive(active);
    return o;
}

// One entering tag and whether the trigger reacts. The tests compare each observation with
// `fires`, so the same steps prove both the reaction and its absence.
struct TagCase {
    const char* tag;
    bool fires;
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.tag; }

class LevelTriggerEntry : public ::testing::TestWithParam<TagCase> {};

// Follows the chain at 2.5, 4.1, 5.1 and 6.1 s after the entry: half faded, girl gone and message
// shown, next point on and this one off, picture clear again.
TEST_P(LevelTriggerEntry, FadesOutAndBackThenHandsOverToTheNextPoint) {
    ObjectiveScene game;
    playPastOpening(game);
    eng::GameObject& point = object(game, "Point1");
    eng::GameObject& next = object(game, "Point2", false);
    eng::GameObject& girl = object(game, "Girl");
    auto& fade = *object(game, "Fade").addComponent<eng::Image>();
    // Starts fully clear, so for the other tags the last check finds the alpha untouched.
    fade.color.a = 0;
    auto& trigger = *point.addComponent<game::LevelTrigger>();
    trigger.instruction = "Escort her to the car.";
    trigger.nextPoint = &next;
    trigger.targetGirl = &girl;
    trigger.image = &fade;
    // Lets the new components start before the trigger is entered.
    game.run(0.1);
    trigger.onTriggerEnter(game.body(GetParam().tag));

    game.run(2.5);
    // A wide band instead of an exact value, so the check does not hang on the frame count. For
    // the other tags alpha stays 0, the comparison is false, and that equals `fires`.
    EXPECT_EQ(fade.color.a > 0.3f && fade.color.a < 0.7f, GetParam().fires) << "fading to black";
    game.run(1.6);  // 4.1 s
    EXPECT_EQ(!girl.activeSelf(), GetParam().fires);
    // Both parts are needed: the text alone could be set while the panel is still hidden.
    EXPECT_EQ(game.text() == trigger.instruction && game.panelShown(), GetParam().fires);
    EXPECT_FALSE(next.activeSelf()) << "the next point comes a second after the message";
    EXPECT_TRUE(point.activeSelf());
    game.run(1.0);  // 5.1 s
    EXPECT_EQ(next.activeSelf(), GetParam().fires);
    // The point switches itself off about a second before the picture is clear, so the fade back
    // must not depend on the point staying active.
    EXPECT_EQ(!point.activeSelf(), GetParam().fires);
    game.run(1.0);  // 6.1 s: back from black after 2 s
    EXPECT_FLOAT_EQ(fade.color.a, 0);
}

INSTANTIATE_TEST_SUITE_P(Triggers, LevelTriggerEntry,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Enemy", false}, TagCase{"Car", false}));

// Checks three entries: a wrong tag that must not use up the single shot, the player's first, and
// a second one that must do nothing.
TEST(Triggers, MessagePointFiresOnceForThePlayer) {
    ObjectiveScene game;
    playPastOpening(game);
    eng::GameObject& point = object(game, "Message Point");
    // A child of the point, to show that firing hides what stands under it. The checks read the
    // marker's own flag, not its parent's.
    eng::GameObject& marker = game.world.createObject("Marker", &point.transform());
    eng::GameObject& mission = object(game, "Mission Objects", false);
    auto& trigger = *point.addComponent<game::TriggerMessageScript>();
    trigger.triggerInstruction = "Meet the informant behind the station.";
    trigger.missionObjects = &mission;
    game.run(0.1);

    trigger.onTriggerEnter(game.body("Enemy"));
    EXPECT_FALSE(trigger.IsTriggered);
    EXPECT_TRUE(marker.activeSelf());
    trigger.onTriggerEnter(game.body("Player"));
    EXPECT_TRUE(trigger.IsTriggered);
    EXPECT_EQ(game.text(), trigger.triggerInstruction);
    EXPECT_TRUE(game.panelShown());
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(mission.activeSelf());

    // Time for the pop-up to go away, so the last check can tell whether it was opened again.
    game.run(12);
    // The text and the mission objects are changed by hand, because a repeated entry would
    // otherwise set the same values and go unnoticed.
    game.popup().Text->text = "later";
    mission.setActive(false);
    trigger.onTriggerEnter(game.body("Player"));
    EXPECT_EQ(game.text(), "later") << "a second entry changes nothing";
    EXPECT_FALSE(mission.activeSelf());
    EXPECT_FALSE(game.panelShown());
}

class CheckPointEntry : public ::testing::TestWithParam<TagCase> {};

// The result is read right after the call, with no frame in between, so the markers must switch
// within the handler. The opening pop-up does not matter here, so nothing waits for it.
TEST_P(CheckPointEntry, ACarAdvancesTheChain) {
    ObjectiveScene game;
    game.play(0);
    eng::GameObject& here = object(game, "Marker1");
    eng::GameObject& next = object(game, "Marker2", false);
    auto& checkpoint = *object(game, "CheckPoint1").addComponent<game::CheckPointScript>();
    // The first entry is the marker to switch off and the second the one to switch on.
    checkpoint.triger = {&here, &next};
    checkpoint.onTriggerEnter(game.body(GetParam().tag));
    EXPECT_EQ(next.activeSelf(), GetParam().fires);
    EXPECT_EQ(!here.activeSelf(), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Triggers, CheckPointEntry,
                         ::testing::Values(TagCase{"Car", true}, TagCase{"Player", false}, TagCase{"car", false}));

// The player enters at 0 s and again at 1 s, which starts two waits ending at 2 s and 3 s. The
// entry at 3.1 s comes after the event began and must start none.
TEST(Triggers, ScriptedEventStartsTwoSecondsAfterItsMessage) {
    ObjectiveScene game;
    playPastOpening(game);
    eng::GameObject& helicopter = object(game, "Helicopter", false);
    eng::GameObject& enemy = object(game, "First Enemy", false);
    auto& event = *object(game, "Event Trigger").addComponent<game::TriggerEvent>();
    event.helicopter = &helicopter;
    event.firstEnemy = &enemy;
    event.instruction = "Reinforcements incoming!";
    eng::LogCapture log;

    // The wrong tag goes first. If it started a wait, there would be a third "active" line at the
    // end.
    event.onTriggerEnter(game.body("Enemy"));
    event.onTriggerEnter(game.body("Player"));
    EXPECT_EQ(game.text(), event.instruction);
    game.run(1.0);
    event.onTriggerEnter(game.body("Player"));  // still waiting: another run starts
    // 1.9 s after the first entry, just short of the delay. The next step passes it.
    game.run(0.9);
    EXPECT_FALSE(helicopter.activeSelf());
    EXPECT_FALSE(event.isTrigger);
    game.run(0.2);  // 2.1 s
    EXPECT_TRUE(helicopter.activeSelf());
    EXPECT_TRUE(enemy.activeSelf());
    EXPECT_TRUE(event.isTrigger);
    game.run(1.0);
    event.onTriggerEnter(game.body("Player"));
    // Runs to 6.1 s, so a wait wrongly started at 3.1 s would have ended and been counted.
    game.run(3);
    // Compares the whole line, so a longer message that merely contains the word is not counted.
    const auto activeLines = std::count_if(log.lines().begin(), log.lines().end(),
                                           [](const eng::LogLine& line) { return line.text == "active"; });
    EXPECT_EQ(activeLines, 2) << "one line per run started before the event began";
}

TEST(Triggers, ContactTalksWhileThePlayerStaysAndWalksOffAfterTheyLeave) {
    ObjectiveScene game;
    playPastOpening(game);
    eng::GameObject& contact = object(game, "Contact");
    eng::GameObject& briefcase = object(game, "Briefcase");
    eng::GameObject& weapon = object(game, "Weapon", false);
    eng::GameObject& missionTrigger = object(game, "Mission Trigger");
    auto& path = *contact.addComponent<eng::PathFollower>();
    path.waypoints = {{0, 0, 20}};
    // The contact must stand still at first. The test later reads this flag to see the walk begin.
    path.setEnabled(false);
    auto& point = *contact.addComponent<game::AgentPoint>();
    point.briefcase = &briefcase;
    point.weapon = &weapon;
    point.missionTrigger = &missionTrigger;
    // The talking character is the contact itself, so it is also the object that disappears at the
    // end.
    point.talkingChar = &contact;
    point.triggerInstruction = "Take the case to the docks.";
    game.run(0.1);
    eng::Collider& player = game.body("Player");
    eng::Collider& stranger = game.body("Civilian");
    // Calls the stay handler once before every frame, as if the body stood in the volume. Each
    // inner run is exactly one frame, so the trigger's timing moves with the clock.
    auto stay = [&](eng::Collider& body, double seconds) {
        for (double t = 0; t < seconds; t += ObjectiveScene::kFrame) {
            point.onTriggerStay(body);
            game.run(ObjectiveScene::kFrame);
        }
    };

    // Longer than the 3.1 s in which the player gets everything, so a stranger's stay clearly does
    // not count.
    stay(stranger, 4);
    EXPECT_TRUE(briefcase.activeSelf());
    EXPECT_FALSE(game.panelShown());
    stay(player, 0.5);
    EXPECT_EQ(game.text(), point.triggerInstruction);
    EXPECT_FALSE(game.panelShown()) << "the pop-up comes a second in";
    // 1.1 s in total, just past the second that the pop-up waits.
    stay(player, 0.6);
    EXPECT_TRUE(game.panelShown());
    EXPECT_TRUE(briefcase.activeSelf());
    // By 3.1 s the briefcase has been exchanged for the weapon and the mission trigger is off.
    stay(player, 2.0);  // 3.1 s
    EXPECT_FALSE(briefcase.activeSelf());
    EXPECT_TRUE(weapon.activeSelf());
    EXPECT_FALSE(missionTrigger.activeSelf());
    EXPECT_TRUE(point.isTriggered);

    eng::LogCapture log;
    // A stranger leaving must not start the walk-away countdown.
    point.onTriggerExit(stranger);
    EXPECT_FALSE(log.contains("player exit"));
    point.onTriggerExit(player);
    EXPECT_TRUE(log.contains("player exit"));
    // 9.9 s and then 10.1 s bracket the 10 s wait before the walk.
    game.run(9.9);
    EXPECT_FALSE(path.enabled());
    game.run(0.2);
    EXPECT_TRUE(path.enabled()) << "walks off 10 s after the player left";
    // 39.8 s after the exit, with the next step at 40.2 s: they bracket the 10 s wait plus the 30
    // s walk.
    game.run(29.7);
    EXPECT_TRUE(contact.activeSelf());
    game.run(0.4);
    EXPECT_FALSE(contact.activeSelf()) << "gone 30 s later";
}

}  // namespace
