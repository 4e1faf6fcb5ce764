// Animator state machines: transitions on parameters, exit times, cross-fades and bad names.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "anim_test_rig.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace {

using animtest::markerClip;
using eng::Animator;
using eng::AnimatorCondition;
using eng::AnimatorParameterType;
using eng::AnimatorTransition;
using eng::ConditionMode;

constexpr float kJumpLength = 1.01f;  // off the frame grid, so exit times never land on a frame edge

// Builds a transition without an exit time. The duration counts in seconds unless the caller
// clears fixedDuration, and 0 switches states within the frame.
AnimatorTransition to(std::string destination, std::vector<AnimatorCondition> conditions, float duration) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

// Idle (marker x 0) -> Walk (1) on Speed > 0.5 in 0.25 s; Idle -> Jump (2) on the Jump trigger at once,
// back to Idle at its end over half its length; Idle -> Crouch (3) while Crouch is set; from any state to
// Hit (4) on the Hit trigger.
eng::AnimatorController locomotion() {
    eng::AnimatorController c;
    // Conditions refer to these parameters by name, so the spelling must agree with the
    // transitions below and with the setters in the tests.
    c.parameters = {{"Speed", AnimatorParameterType::Float},
                    {"Jump", AnimatorParameterType::Trigger},
                    {"Crouch", AnimatorParameterType::Bool},
                    {"Hit", AnimatorParameterType::Trigger}};
    eng::AnimatorLayer layer;
    layer.name = "Base";
    // Each state holds the marker at its own x from 0 to 4, so the marker shows both the state and
    // the blend: 0.5 between Idle and Walk is an even mix.
    auto idle = animtest::clipState("Idle", markerClip(1, true, 0));
    idle.transitions = {to("Walk", {{"Speed", ConditionMode::Greater, 0.5f}}, 0.25f),
                        to("Jump", {{"Jump", ConditionMode::If}}, 0),
                        to("Crouch", {{"Crouch", ConditionMode::If}}, 0)};
    auto jump = animtest::clipState("Jump", markerClip(kJumpLength, false, 2));
    jump.tag = "Air";
    // With no conditions, the exit time alone starts this transition. An exitTime of 1 is the end
    // of the clip, and without fixedDuration the 0.5 is a share of the jump's length: 0.5 * 1.01 =
    // 0.505 s.
    AnimatorTransition land = to("Idle", {}, 0.5f);
    land.hasExitTime = true;
    land.exitTime = 1;
    land.fixedDuration = false;
    jump.transitions = {land};
    // Idle stands first and no start state is named; the tests expect the animator to begin in it.
    // Crouch and Hit have no transitions of their own, so once entered they are left only through
    // the any-state transition or by a call in code.
    layer.states = {idle, animtest::clipState("Walk", markerClip(1, true, 1)), jump,
                    animtest::clipState("Crouch", markerClip(1, true, 3)),
                    animtest::clipState("Hit", markerClip(1, false, 4))};
    layer.anyStateTransitions = {to("Hit", {{"Hit", ConditionMode::If}}, 0)};
    c.layers.push_back(std::move(layer));
    return c;
}

// One run of the locomotion controller: act is called once before the first frame, then the
// states, the pose and the Jump trigger are checked after the given number of frames.
struct TransitionCase {
    const char* name;
    std::function<void(Animator&)> act;  // before the frames run
    int frames;
    const char* current;
    const char* next;  // "" outside a transition
    float markerX;     // the blended pose
    // Whether the Jump trigger should still be set at the end; a transition that uses it clears
    // it.
    bool jumpPending = false;
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class AnimTransitionTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(AnimTransitionTest, ReachesStateAndPose) {
    const TransitionCase& c = GetParam();
    animtest::Scene scene;
    Animator& animator = scene.animate(locomotion());
    c.act(animator);
    scene.run(c.frames);
    EXPECT_EQ(animator.currentStateInfo(0).name, c.current);
    // Outside a transition the next state's name is empty, so this string and isInTransition must
    // agree.
    EXPECT_EQ(animator.nextStateInfo(0).name, c.next);
    EXPECT_EQ(animator.isInTransition(0), std::string(c.next) != "");
    EXPECT_NEAR(scene.marker.transform().localPosition().x, c.markerX, 1e-3f);
    // getBool also reads a trigger, and it does so without consuming it.
    EXPECT_EQ(animator.getBool("Jump"), c.jumpPending);
}

// Transition fades start on the frame their condition holds (weight 0) and gain 1/60 s per frame after
// it; fades asked for in code gain from the first frame.
constexpr float kWalkFadeAt8 = (7.0f / 60) / 0.25f;
// The jump ends in frame 62 (61 frames of 1/60 s pass 1.01 s); its fade back lasts half its length.
constexpr float kLandFadeAt77 = (15.0f / 60) / (0.5f * kJumpLength);

INSTANTIATE_TEST_SUITE_P(
    Transitions, AnimTransitionTest,
    testing::Values(
        TransitionCase{"StaysIdleBelowThreshold", [](Animator& a) { a.setFloat("Speed", 0.4f); }, 30, "Idle", "", 0},
        TransitionCase{"WalkFadeStarts", [](Animator& a) { a.setFloat("Speed", 1); }, 1, "Idle", "Walk", 0},
        TransitionCase{"WalkFadeMidway", [](Animator& a) { a.setFloat("Speed", 1); }, 8, "Idle", "Walk",
                       kWalkFadeAt8},
        TransitionCase{"WalkFadeDone", [](Animator& a) { a.setFloat("Speed", 1); }, 16, "Walk", "", 1},
        TransitionCase{"TriggerJumpsAtOnceAndIsConsumed", [](Animator& a) { a.setTrigger("Jump"); }, 1, "Jump", "",
                       2},
        TransitionCase{"JumpHoldsUntilExitTime", [](Animator& a) { a.setTrigger("Jump"); }, 61, "Jump", "", 2},
        TransitionCase{"LandFadesAfterExitTime", [](Animator& a) { a.setTrigger("Jump"); }, 77, "Jump", "Idle",
                       2 * (1 - kLandFadeAt77)},
        TransitionCase{"TriggerFiresOnlyOnce", [](Animator& a) { a.setTrigger("Jump"); }, 120, "Idle", "", 0},
        TransitionCase{"UnusedTriggerStaysSet",
                       [](Animator& a) {
                           // Walk has no transition on Jump, so nothing consumes the trigger and
                           // it is still pending after ten frames.
                           a.play("Walk");
                           a.setTrigger("Jump");
                       },
                       10, "Walk", "", 1, true},
        TransitionCase{"BoolSwitches", [](Animator& a) { a.setBool("Crouch", true); }, 1, "Crouch", "", 3},
        TransitionCase{"AnyStateFromWalk",
                       [](Animator& a) {
                           // Walk's own list does not mention Hit; only the layer's any-state
                           // transition can take it there.
                           a.play("Walk");
                           a.setTrigger("Hit");
                       },
                       1, "Hit", "", 4},
        TransitionCase{"CrossFadeInFixedTime", [](Animator& a) { a.crossFadeInFixedTime("Crouch", 0.5f); }, 16,
                       "Idle", "Crouch", 3 * (16.0f / 60) / 0.5f},
        TransitionCase{"CrossFadeNormalized", [](Animator& a) { a.crossFade("Walk", 0.5f); }, 16, "Idle", "Walk",
                       (16.0f / 60) / 0.5f}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

// While a state fades into itself, it is both current and next, each with its own time. Walk lasts
// 1 s, so normalized times here equal seconds: the new copy is at 2/60 after two frames. The 0.2 s
// fade is complete 12 frames later, and the copy becomes current at 14/60 without starting again.
TEST(AnimStateControl, CrossFadeToCurrentStateRestartsIt) {
    animtest::Scene scene;
    Animator& animator = scene.animate(locomotion());
    animator.play("Walk", 0, 0.6f);
    scene.run(1);
    animator.crossFadeInFixedTime("Walk", 0.2f);
    scene.run(2);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Walk");
    EXPECT_EQ(animator.nextStateInfo(0).name, "Walk");
    EXPECT_GT(animator.currentStateInfo(0).normalizedTime, 0.6f);
    EXPECT_NEAR(animator.nextStateInfo(0).normalizedTime, 2.0f / 60, 1e-4f);
    scene.run(12);
    EXPECT_FALSE(animator.isInTransition(0));
    EXPECT_NEAR(animator.currentStateInfo(0).normalizedTime, 14.0f / 60, 1e-4f);
}

TEST(AnimStateControl, StateInfoAndPlayStartTime) {
    animtest::Scene scene;
    Animator& animator = scene.animate(locomotion());
    // The start time is normalized and all three frames add to it: 0.5 + 0.05 / 1.01 is about
    // 0.5495.
    animator.play("Jump", -1, 0.5f);
    scene.run(3);
    const eng::AnimatorStateInfo info = animator.currentStateInfo(0);
    EXPECT_TRUE(info.isName("Jump"));
    EXPECT_TRUE(info.isTag("Air"));
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, kJumpLength);
    EXPECT_NEAR(info.normalizedTime, 0.5f + (3.0f / 60) / kJumpLength, 1e-4f);
    // Playing the state that already plays keeps its time unless a time is given.
    animator.play("Jump");
    // No frame has run since info was taken, so any difference would come from play() itself.
    EXPECT_NEAR(animator.currentStateInfo(0).normalizedTime, info.normalizedTime, 1e-6f);
}

// Normal mode follows the frame clock and plays 7/60 = 0.1167 s. AnimatePhysics advances in whole
// fixed steps, so it has played 0.1 s and the remaining 0.0167 s waits for the next step.
TEST(AnimStateControl, UpdateModeChoosesTheClock) {
    struct Case {
        eng::AnimatorUpdateMode mode;
        float seconds;  // played after 7 frames of 1/60 s
    };
    // Physics steps of 0.02 s: five of them fit in 7/60 s.
    for (const Case c : {Case{eng::AnimatorUpdateMode::Normal, 7.0f / 60},
                         Case{eng::AnimatorUpdateMode::AnimatePhysics, 5 * 0.02f}}) {
        animtest::Scene scene;
        eng::Time::setFixedDeltaTime(0.02f);
        // A 10 s clip cannot wrap within seven frames, and its normalized time times 10 gives the
        // seconds played.
        Animator& animator = scene.animate(animtest::oneStateController(markerClip(10, true, 0)));
        animator.updateMode = c.mode;
        scene.run(7);
        EXPECT_NEAR(animator.currentStateInfo(0).normalizedTime * 10, c.seconds, 1e-4f);
    }
}

TEST(AnimStateControl, UnknownNamesWarnOncePerName) {
    animtest::Scene scene;
    Animator& animator = scene.animate(locomotion());
    // The capture has to exist before the first bad call, because later calls with the same name
    // log nothing.
    eng::LogCapture log;
    for (int frame = 0; frame < 5; ++frame) {
        animator.setFloat("Sped", 1);
        // An unknown float reads as 0, and the getter shares its warning with the setter above:
        // "Sped" is reported once for both.
        EXPECT_EQ(animator.getFloat("Sped"), 0);
        animator.setTrigger("Jmp");
        animator.play("Run");
        scene.run(1);
    }
    // Asking whether a state exists is no mistake, so "Fly" must not add a fourth warning to the
    // three counted below. A state may also be named with its layer in front, as in "Base.Walk".
    EXPECT_FALSE(animator.hasState(-1, "Fly"));
    EXPECT_TRUE(animator.hasState(0, "Base.Walk"));
    EXPECT_EQ(log.countContaining("\"Sped\""), 1);
    EXPECT_EQ(log.countContaining("\"Jmp\""), 1);
    EXPECT_EQ(log.countContaining("\"Run\""), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 3);
    // The failed play() calls left the running state alone.
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
}

}  // namespace
