// Cut-scenes: timelines moving, switching and calling objects at their times, and the camera brain
// blending between virtual cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/cinema/camera_brain.h"
#include "platform/cinema/cinema_registration.h"
#include "platform/cinema/timeline_director.h"
#include "platform/cinema/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

using eng::Vec3;

// Records the calls a timeline makes on it.
class CueListener : public eng::Component {
public:
    std::vector<int> cues;
    void cue(int n) { cues.push_back(n); }
};

eng::TimelineCall cueCall(const char* path, float time, int n, const char* method = "Cue") {
    eng::TimelineCall c{path, {}};
    c.event.time = time;
    c.event.function = method;
    c.event.argument = eng::EventArgument::Int;
    c.event.intParameter = n;
    return c;
}

// A 3 s cut-scene under its director: the door slides 2 m over the first 2 s, the rope hangs from 1 s to
// 3 s, the listener hears cue 1 at 0.5 s and cue 2 at 2.5 s.
eng::Timeline doorScene(bool loop) {
    eng::Timeline t;
    t.loop = loop;
    eng::TransformCurves door;
    door.path = "Door";
    eng::addPositionKey(door, 0, {0, 0, 0});
    eng::addPositionKey(door, 2, {2, 0, 0});
    t.transforms.push_back(door);
    t.activations.push_back({"Rope", 1, 3});
    t.calls.push_back(cueCall("Listener", 2.5f, 2));  // out of order: prepare() sorts
    t.calls.push_back(cueCall("Listener", 0.5f, 1));
    t.prepare();
    return t;
}

class TimelineTest : public testing::Test {
protected:
    void SetUp() override {
        eng::registerCinemaTypes();
        eng::registerType<CueListener>("CueListener").method<&CueListener::cue>("Cue");
    }
    // Builds the scene's objects under a director playing `timeline` (started by enabling the director).
    eng::TimelineDirector& stage(eng::Timeline timeline) {
        eng::GameObject& root = world.createObject("CutScene");
        root.setActive(false);
        for (const char* name : {"Door", "Rope", "Listener"})
            world.createObject(name).transform().setParent(&root.transform());
        listener = root.transform().find("Listener")->gameObject().addComponent<CueListener>();
        rope = &root.transform().find("Rope")->gameObject();
        door = &root.transform().find("Door")->gameObject();
        eng::TimelineDirector& director = *root.addComponent<eng::TimelineDirector>();
        director.timeline = eng::Asset<eng::Timeline>::create(std::move(timeline));
        root.setActive(true);
        return director;
    }
    void run(float seconds, double dt) {
        for (double t = 0; t < seconds - 1e-6; t += dt) world.tick(dt);
    }

    eng::World world;
    CueListener* listener = nullptr;
    eng::GameObject* rope = nullptr;
    eng::GameObject* door = nullptr;
};

struct StepCase {
    const char* name;
    double dt;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TimelineSteps : public TimelineTest, public testing::WithParamInterface<StepCase> {};

// Whatever the frame time, every call fires once and in order, the tracks follow the director's time, and
// a timeline that does not loop holds its last pose.
TEST_P(TimelineSteps, CallsFireOnceAndTracksFollowTheTime) {
    const double dt = GetParam().dt;
    eng::TimelineDirector& director = stage(doorScene(false));
    EXPECT_TRUE(director.isPlaying());
    EXPECT_FALSE(rope->activeSelf());
    while (director.isPlaying() && director.time() < 2.0f) {
        world.tick(dt);
        EXPECT_NEAR(door->transform().localPosition().x, std::fmin(director.time(), 2.0f), 1e-3f);
        EXPECT_EQ(rope->activeSelf(), director.time() >= 1.0f);
        EXPECT_EQ(listener->cues.size(), director.time() >= 0.5f ? 1u : 0u);
    }
    run(3, dt);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_FLOAT_EQ(director.time(), 3.0f);
    EXPECT_EQ(listener->cues, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(door->transform().localPosition().x, 2.0f);
    EXPECT_FALSE(rope->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TimelineSteps,
                         testing::Values(StepCase{"SixtyFps", 1.0 / 60}, StepCase{"LongFrames", 0.7}),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(TimelineTest, ALoopFiresEachCallOncePerRoundAndRestartsFromTheTop) {
    eng::TimelineDirector& director = stage(doorScene(true));
    run(7.6f, 0.1);  // two rounds and a half
    EXPECT_TRUE(director.isPlaying());
    EXPECT_EQ(listener->cues, (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_NEAR(director.time(), 1.6f, 1e-3f);
    EXPECT_NEAR(door->transform().localPosition().x, 1.6f, 1e-3f);

    director.stop();
    run(1, 0.1);
    EXPECT_EQ(listener->cues.size(), 5u);  // stopped: nothing more
    director.play();
    run(0.6f, 0.1);
    EXPECT_EQ(listener->cues.back(), 1);
    EXPECT_EQ(listener->cues.size(), 6u);
}

TEST_F(TimelineTest, MissingObjectsAndMethodsWarnOncePerNameAndAreSkipped) {
    eng::Timeline t = doorScene(true);
    t.calls.push_back(cueCall("Listener", 1, 9, "NoSuchMethod"));
    t.activations.push_back({"NoSuchObject", 0, 1});
    t.prepare();
    eng::LogCapture log;
    stage(std::move(t));
    run(7, 0.1);  // more than one round
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 2);
    EXPECT_EQ(log.countContaining("NoSuchMethod"), 1);
    EXPECT_EQ(log.countContaining("NoSuchObject"), 1);
    EXPECT_EQ(listener->cues, (std::vector<int>{1, 2, 1, 2, 1}));  // the rest still plays
}

// Two virtual cameras 10 m apart looking at a target; the brain on the real camera.
class CameraBrainTest : public testing::Test {
protected:
    void SetUp() override {
        eng::registerCinemaTypes();
        target = &world.createObject("Target");
        target->transform().setPosition({0, 0, 20});
        wide = addCamera("Wide", {-5, 2, 0}, 10, 60);
        close = addCamera("Close", {5, 2, 0}, 20, 30);
        close->gameObject().setActive(false);
        eng::GameObject& main = world.createObject("Main Camera");
        camera = main.addComponent<eng::Camera>();
        brain = main.addComponent<eng::CameraBrain>();
        brain->blendTime = 1;
    }
    eng::VirtualCamera* addCamera(const char* name, const Vec3& at, int priority, float fov) {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto* c = o.addComponent<eng::VirtualCamera>();
        c->priority = priority;
        c->fieldOfView = fov;
        c->lookAt = target;
        return c;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.tick(1.0 / 60);
    }
    void expectShows(const eng::CameraPose& pose) const {
        EXPECT_LT(eng::distance(camera->transform().position(), pose.position), 1e-3f);
        EXPECT_LT(eng::angle(camera->transform().rotation(), pose.rotation), 0.1f);
        EXPECT_NEAR(camera->fieldOfView, pose.fieldOfView, 1e-3f);
    }

    eng::World world;
    eng::GameObject* target = nullptr;
    eng::VirtualCamera *wide = nullptr, *close = nullptr;
    eng::Camera* camera = nullptr;
    eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, BlendsToTheHighestPriorityCameraAndBackThenLetsGo) {
    run(1.1f);
    EXPECT_EQ(brain->liveCamera(), wide);
    expectShows(wide->pose());
    EXPECT_LT(eng::angle(camera->transform().rotation(), eng::lookRotation(Vec3{5, -2, 20})), 0.1f);

    // The higher priority wins; halfway through the eased blend the camera is halfway there.
    close->gameObject().setActive(true);
    run(0.5f);
    EXPECT_EQ(brain->liveCamera(), close);
    EXPECT_TRUE(brain->isBlending());
    expectShows(eng::blendCameraPoses(wide->pose(), close->pose(), 0.5f));
    run(0.6f);
    EXPECT_FALSE(brain->isBlending());
    expectShows(close->pose());

    // A new look-at target is followed at once, without a blend.
    eng::GameObject& other = world.createObject("Other");
    other.transform().setPosition({5, 2, -20});
    close->lookAt = &other;
    run(1.0f / 60);
    expectShows(close->pose());
    EXPECT_LT(eng::angle(camera->transform().rotation(), eng::lookRotation(Vec3{0, 0, -1})), 0.1f);

    close->gameObject().setActive(false);
    run(1.1f);
    EXPECT_EQ(brain->liveCamera(), wide);
    expectShows(wide->pose());

    // With no virtual camera left the camera stays where its owner puts it.
    wide->gameObject().setActive(false);
    camera->transform().setPosition({100, 0, 0});
    run(0.5f);
    EXPECT_EQ(brain->liveCamera(), nullptr);
    EXPECT_EQ(camera->transform().position(), (Vec3{100, 0, 0}));
}

}  // namespace
