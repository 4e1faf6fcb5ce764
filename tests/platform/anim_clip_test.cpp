// Clips played by an animator: events at their times, root motion, curves driving parameters, held poses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "anim_test_rig.h"
#include "platform/core/log.h"
#include "platform/scene/type_info.h"

namespace {

using eng::AnimationClip;
using eng::Animator;
using eng::Vec3;

// Records the clip events it receives and the root motion handed to it.
class ClipListener : public eng::Component {
public:
    // The arguments in order of arrival, so a test can check both the number of events and their
    // sequence.
    std::vector<int> steps;
    Vec3 movedBy;
    int moves = 0;
    void step(int foot) { steps.push_back(foot); }
    // Runs once per animated frame and adds up that frame's movement, whether or not the animator
    // applies it to the owner.
    void onAnimatorMove() override {
        const Animator* a = getComponent<Animator>();
        movedBy += a->deltaPosition();
        ++moves;
    }
};

// Clip events name their receiver as text. This links "Step" to the method, so a test that expects
// steps must call it before the clip plays.
void registerListener() { eng::registerType<ClipListener>("ClipListener").method<&ClipListener::step>("Step"); }

// The argument kind tells the animator which of the event's parameters to pass, here the integer.
eng::AnimationEvent stepEvent(float time, int foot) {
    eng::AnimationEvent e;
    e.time = time;
    e.function = "Step";
    e.argument = eng::EventArgument::Int;
    e.intParameter = foot;
    return e;
}

// One second of walking: left foot down at 0.25 s, right at 0.75 s.
eng::Asset<AnimationClip> walkClip(bool loop) {
    AnimationClip clip;
    clip.length = 1;
    clip.loop = loop;
    // Listed out of time order on purpose, while the tests expect 1 before 2. prepare() has to
    // follow once the clip is filled in.
    clip.events = {stepEvent(0.75f, 2), stepEvent(0.25f, 1)};
    clip.prepare();
    return eng::Asset<AnimationClip>::create(std::move(clip));
}

// One playback: how long a frame is, how many are run, and the feet expected in order.
struct EventCase {
    const char* name;
    bool loop;
    double frame;  // seconds per frame
    int frames;
    std::vector<int> expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AnimEventTest : public testing::TestWithParam<EventCase> {};

// An event fires when playback passes its time, however long the frame is, and again in each
// further loop.
TEST_P(AnimEventTest, FireOncePerPassOverTheirTime) {
    const EventCase& c = GetParam();
    animtest::Scene scene;
    registerListener();
    auto* listener = scene.hero.addComponent<ClipListener>();
    scene.animate(animtest::oneStateController(walkClip(c.loop)));
    scene.run(c.frames, c.frame);
    EXPECT_EQ(listener->steps, c.expected);
}

// 150 frames are 2.5 s. Looping, that passes 0.25, 0.75, 1.25, 1.75 and 2.25 s, so 1, 2, 1, 2, 1;
// without a loop it ends after 1, 2. The single frame of 2.1 s must deliver the first four of
// these times at once.
INSTANTIATE_TEST_SUITE_P(
    Events, AnimEventTest,
    testing::Values(EventCase{"OneSecond", true, animtest::kFrame, 60, {1, 2}},
                    EventCase{"FramesSkipOverThem", true, 0.5, 2, {1, 2}},
                    EventCase{"EveryLoop", true, animtest::kFrame, 150, {1, 2, 1, 2, 1}},
                    EventCase{"OneFrameOverTwoLoops", true, 2.1, 1, {1, 2, 1, 2}},
                    EventCase{"OnceWithoutLoop", false, animtest::kFrame, 150, {1, 2}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(AnimClip, EventWithNoReceiverWarnsOnce) {
    animtest::Scene scene;
    AnimationClip clip;
    clip.length = 0.5f;
    clip.loop = true;
    clip.events = {stepEvent(0.1f, 1)};
    // No component has a method registered under this name, so the event finds no receiver.
    clip.events[0].function = "Nobody";
    clip.prepare();
    scene.animate(animtest::oneStateController(eng::Asset<AnimationClip>::create(std::move(clip))));
    eng::LogCapture log;
    // 120 frames are 2 s, or four passes of the half-second clip. The event comes up at 0.1, 0.6,
    // 1.1 and 1.6 s, but the warning may appear once.
    scene.run(120);
    EXPECT_EQ(log.countContaining("\"Nobody\""), 1);
}

// A roll: two metres straight ahead over one second.
eng::Asset<AnimationClip> rollClip() {
    AnimationClip clip;
    clip.length = 1;
    // The keys go into the root track, which moves the whole character and not a single bone.
    eng::addPositionKey(clip.root, 0, {0, 0, 0});
    eng::addPositionKey(clip.root, 1, {0, 0, 2});
    clip.prepare();
    return eng::Asset<AnimationClip>::create(std::move(clip));
}

// Runs the same clip with and without applyRootMotion. The listener must receive the same movement
// both times, while the owner moves in the first case alone.
TEST(AnimClip, RootMotionMovesOwnerOnlyWhenApplied) {
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "applied" : "delivered");
        animtest::Scene scene;
        registerListener();
        // Turned away from the clip's own forward, so the test also proves that the movement is
        // rotated into the owner's direction: z in the clip becomes x in the world.
        scene.hero.transform().setPositionAndRotation({5, 0, 5}, eng::euler(0, 90, 0));  // facing +X
        auto* listener = scene.hero.addComponent<ClipListener>();
        Animator& animator = scene.animate(animtest::oneStateController(rollClip()));
        animator.applyRootMotion = apply;
        // Half a second of a clip that covers 2 m in one second, so 1 m.
        scene.run(30);
        const Vec3 expectedMove{1, 0, 0};  // half the roll, along the owner's forward
        const Vec3 at = scene.hero.transform().position();
        const Vec3 expectedAt = apply ? Vec3{6, 0, 5} : Vec3{5, 0, 5};
        EXPECT_NEAR(at.x, expectedAt.x, 1e-3f);
        EXPECT_NEAR(at.z, expectedAt.z, 1e-3f);
        EXPECT_EQ(listener->moves, 30);
        EXPECT_NEAR(listener->movedBy.x, expectedMove.x, 1e-3f);
        EXPECT_NEAR(listener->movedBy.z, expectedMove.z, 1e-3f);
        // Unapplied movement does not add up in rootPosition: it is the owner's place plus the
        // last frame's step. At 2 m/s and 60 frames a second, that step is 1/30 m.
        EXPECT_NEAR(animator.rootPosition().x, apply ? 6.0f : 5.0f + 1.0f / 30, 1e-3f);
    }
}

// A curve's value is written to the controller's float parameter of the same name. After half a
// second the line from 0 to 1 gives 0.5.
TEST(AnimClip, CurveDrivesFloatParameterOfSameName) {
    animtest::Scene scene;
    AnimationClip clip;
    clip.length = 1;
    // The second curve has no matching parameter and must not disturb the first.
    clip.curves = {{"Weight", eng::AnimationCurve::linear(0, 0, 1, 1)},
                   {"Unused", eng::AnimationCurve::constant(0, 1, 7)}};
    clip.prepare();
    eng::AnimatorController controller =
        animtest::oneStateController(eng::Asset<AnimationClip>::create(std::move(clip)));
    // The parameter has to be declared in the controller for the curve to find it.
    controller.parameters = {{"Weight", eng::AnimatorParameterType::Float}};
    Animator& animator = scene.animate(std::move(controller));
    scene.run(30);
    EXPECT_NEAR(animator.getFloat("Weight"), 0.5f, 1e-3f);
}

// Switching the animator off freezes both the pose and the clip's time, and switching it on
// continues from there.
TEST(AnimClip, DisabledAnimatorKeepsItsPose) {
    animtest::Scene scene;
    AnimationClip clip;
    clip.loop = true;
    eng::addPositionKey(clip.tracks.emplace_back(), 0, {0, 0, 0});
    // The track finds its target by this name, the rig's marker object.
    clip.tracks[0].path = "Marker";
    eng::addPositionKey(clip.tracks[0], 1, {1, 0, 0});
    clip.prepare();
    Animator& animator =
        scene.animate(animtest::oneStateController(eng::Asset<AnimationClip>::create(std::move(clip))));
    scene.run(30);
    const float held = scene.marker.transform().localPosition().x;
    EXPECT_NEAR(held, 0.5f, 1e-3f);
    animator.setEnabled(false);
    scene.run(15);
    // Compared exactly: nothing may write to the bone while the animator is off.
    EXPECT_EQ(scene.marker.transform().localPosition().x, held);
    animator.setEnabled(true);
    scene.run(15);
    // 30 and 15 played frames make 0.75 s. Had the 15 disabled frames counted, the marker would be
    // at the clip's end.
    EXPECT_NEAR(scene.marker.transform().localPosition().x, 0.75f, 1e-3f);
}


// A bone that the playing state leaves alone sits at its rest pose, also after the controller is swapped
// while the bone wore an animated pose.
TEST(AnimClip, BonesOutsideThePlayingStateRestAfterAControllerSwap) {
    animtest::Scene scene;
    // Set before the animator is attached, so that this becomes the marker's rest pose.
    scene.marker.transform().setLocalPosition({0.3f, 0, 0});
    Animator& animator = scene.animate(animtest::oneStateController(animtest::markerClip(1, true, 1)));
    scene.run(2);
    // Makes sure the marker really wears the animated pose. Otherwise the check after the swap
    // would prove nothing.
    ASSERT_NEAR(scene.marker.transform().localPosition().x, 1, 1e-4f);
    // The state that plays has a clip without tracks and so leaves the marker alone.
    eng::AnimatorController still = animtest::oneStateController(eng::Asset<AnimationClip>::create({1, true}));
    // A second state that moves the marker but is not entered. The bone thus belongs to the new
    // controller without being driven by its playing state.
    still.layers[0].states.push_back(animtest::clipState("Marked", animtest::markerClip(1, true, 2)));
    // Assigned to the running animator, which has to take it up during the next frames.
    animator.controller = eng::Asset<eng::AnimatorController>::create(std::move(still));
    scene.run(2);
    // The rest pose of 0.3. A result of 1 would be left over from the old controller, and 2 would
    // come from the state that does not play.
    EXPECT_NEAR(scene.marker.transform().localPosition().x, 0.3f, 1e-4f);
}

}  // namespace
