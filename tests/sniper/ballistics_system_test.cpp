// The scene side of the ballistics: shots paced by game time, tracers, bullet-time checks and replays,
// and how the clock is left after a replay.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ballistics_fakes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "sniper/sniper_and_ballistics_system.h"
#include "sniper/sniper_types.h"

namespace {

using game::BulletPoint;
using game::SniperAndBallisticsSystem;
using System = SniperAndBallisticsSystem;

// The events are static members of the system, so a subscriber would outlive its test. The
// fixture's lambdas capture this, and a leftover one would write into a destroyed fixture when a
// later test fires. Clearing in both SetUp and TearDown also gives a test an empty start whatever
// ran before it.
void clearBallisticsEvents() {
    System::ENormalHit.clear();
    System::EPenetrationInHit.clear();
    System::EPenetrationOutHit.clear();
    System::ERicochetHit.clear();
    System::EAnyHit.clear();
    System::EBulletTimeStarted.clear();
    System::EBulletTimeUpdated.clear();
    System::EBulletTimePathFinished.clear();
    System::EBulletTimeEnded.clear();
}

// One EAnyHit call as the fixture's listener saw it. duringReplay is sampled at the moment of
// publishing, so it tells a hit from a replay apart from one made by a real shot.
struct Hit {
    double gameTime;  // since the shot
    bool duringReplay;
    BulletPoint point;
};

class BallisticsScene : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::useSourceDragFits();
        game::registerSniperTypes();
    }

    void SetUp() override {
        clearBallisticsEvents();
        // Random draws start from the same point in each test, so the result does not depend on
        // which tests ran before.
        eng::gameRandom().seed(7);
        muzzle = &world.createObject("Muzzle");
        tracerTemplate = &world.createObject("Tracer");
        // The tracer test reads an active pooled object as a tracer in flight, so the template
        // starts hidden.
        tracerTemplate->setActive(false);
        eng::GameObject& poolObject = world.createObject("TracerPool");
        tracerPool = poolObject.addComponent<game::ObjectPooler>();
        tracerPool->m_pooledObject = tracerTemplate;
        tracerPool->m_pooledAmount = 2;

        eng::GameObject& systemObject = world.createObject("Ballistics");
        system = systemObject.addComponent<System>();
        system->m_fireTransform = muzzle;
        system->m_zeroDistances = {100};
        system->m_tracerPooler = tracerPool;
        system->SetRayQuery(&range);
        // This call has to come before any shot: AShotWithoutAZeroTableIsRefused fires an asset
        // that never went through it and gets an error in place of a hit.
        system->ActivateBullet(*bullet);

        btBullet = &world.createObject("BulletTimeBullet");
        btBullet->setActive(false);
        listener = &world.createObject("Listener");
        System::EAnyHit.subscribe(*listener, [this](const BulletPoint& point) {
            hits.push_back({eng::Time::time() - fireTime, system->BulletTimeRunning(), point});
        });
        world.tick(1.0 / 60);  // the pools fill as the scene starts
    }

    void TearDown() override { clearBallisticsEvents(); }

    // An object with a plain wall face at `z` metres downrange.
    eng::GameObject& wallAt(double z, bool bulletTimeTarget) {
        eng::GameObject& object = world.createObject("Wall");
        object.transform().setPosition({0, 0, static_cast<float>(z)});
        test::Wall& wall = range.add(z, 1.0);
        wall.object = object.handle();
        wall.bulletTimeTarget = bulletTimeTarget;
        return object;
    }

    // Both parts are needed. The flag alone does not start a replay, as
    // BulletTimeNeedsAStartSubscriber shows, so the subscriber that counts replays is also what
    // permits them. Call this before fire().
    void allowBulletTime() {
        system->m_bulletTimeEnabled = true;
        System::EBulletTimeStarted.subscribe(
            *listener, [this](eng::Transform*, eng::Transform*, const std::vector<BulletPoint>&, float) { ++replays; });
        System::EBulletTimeEnded.subscribe(*listener, [this] { ++replaysEnded; });
    }

    // The start time is taken before the shot, since some hits are published inside the call
    // itself. Without a bullet-time transform the shot is flown as a real one. A second call
    // overwrites fireTime, so after it Hit::gameTime counts from the later shot, even for a hit of
    // the earlier one.
    void fire(bool withBulletTimeBullet = true) {
        fireTime = eng::Time::time();
        system->FireBallisticsBullet(bullet, nullptr, withBulletTimeBullet ? &btBullet->transform() : nullptr);
    }

    void runFrames(int frames, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }

    // The raw pointers below refer to objects created in this world and hold only as long as it
    // lives.
    eng::World world;
    test::FakeRange range;
    eng::Asset<game::BulletProperties> bullet = eng::Asset<game::BulletProperties>::create();
    eng::GameObject* muzzle = nullptr;
    eng::GameObject* tracerTemplate = nullptr;
    game::ObjectPooler* tracerPool = nullptr;
    System* system = nullptr;
    eng::GameObject* btBullet = nullptr;
    eng::GameObject* listener = nullptr;
    std::vector<Hit> hits;
    double fireTime = 0;
    int replays = 0;
    int replaysEnded = 0;
};

// --- Real shots take game time ---------------------------------------------------------------

struct PacingCase {
    double wallDistance;
    int fps;
};
// GoogleTest finds PrintTo through the argument's namespace and uses it to show the parameter when
// a case fails.
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.wallDistance << " m at " << c.fps << " fps"; }

class BallisticsScenePacing : public BallisticsScene, public testing::WithParamInterface<PacingCase> {};

TEST_P(BallisticsScenePacing, TheHitArrivesWhenTheFlightReachesIt) {
    const PacingCase c = GetParam();
    system->m_tracerChance = 0;
    wallAt(c.wallDistance, false);
    fire(false);
    const double frame = 1.0 / c.fps;
    // At most three seconds of game time are run, 90 frames at 30 fps, so a hit that never comes
    // fails the size check below and does not hang the test. Stopping at the first hit keeps the
    // published frame the last one run.
    for (int i = 0; i < 3 * c.fps && hits.empty(); ++i) world.tick(frame);

    ASSERT_EQ(hits.size(), 1u);
    const Hit& hit = hits[0];
    EXPECT_EQ(hit.point.m_hitType, game::PointHitType::Normal);
    EXPECT_NEAR(hit.point.m_endPoint.z, c.wallDistance, 1e-3);
    // The flight reaches the wall during its last step, which ends at m_travelTime; the hit is
    // published in the first frame whose game time covers that moment.
    const double reached = hit.point.m_travelTime;
    // The wall may be met anywhere within the last 0.01 s step, which sets the lower bound; the
    // upper one allows a single frame of delay. With m_travelTime at 0.31 s and 30 fps, the hit
    // must be published from 0.30 s up to about 0.343 s.
    EXPECT_GE(hit.gameTime, reached - 0.01 - 1e-6);
    EXPECT_LT(hit.gameTime, reached + frame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsScenePacing,
                         testing::Values(PacingCase{50, 30}, PacingCase{150, 30}, PacingCase{150, 60},
                                         PacingCase{400, 30}));

// Six frames are 0.1 s, while 200 m at the default 500 m/s takes at least 0.4 s, so the first
// bullet is still in the air when the second leaves. Travel times are compared because the second
// fire() has moved fireTime, which makes gameTime useless for the first hit.
TEST_F(BallisticsScene, ShotsInFlightOverlap) {
    system->m_tracerChance = 0;
    wallAt(200, false);
    fire(false);
    runFrames(6);
    fire(false);
    runFrames(90);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].point.m_travelTime, hits[0].point.m_travelTime, 1e-4);
}

struct TracerCase {
    float chance;
    bool shown;
};
void PrintTo(const TracerCase& c, std::ostream* os) { *os << "tracer chance " << c.chance; }

class BallisticsSceneTracers : public BallisticsScene, public testing::WithParamInterface<TracerCase> {};

// Chances of 0 and 1 make the outcome independent of the random draw. The 40 frames cover about
// 0.67 s, enough for the 150 m flight and for the tracer to be hidden again afterwards.
TEST_P(BallisticsSceneTracers, ATracerFliesAlongTheShotOnlyWhenDrawn) {
    system->m_tracerChance = GetParam().chance;
    wallAt(150, false);
    fire(false);
    bool seen = false;
    bool movedDownrange = false;
    for (int i = 0; i < 40; ++i) {
        world.tick(1.0 / 60);
        for (const auto& ref : tracerPool->m_pooledObjects) {
            if (!ref->activeSelf()) continue;
            seen = true;
            const float z = ref->transform().position().z;
            // A tracer that is merely switched on at the muzzle does not count as moving: it has
            // to be seen more than 20 m out and no farther than the wall, with 1 cm for rounding.
            movedDownrange |= z > 20 && z <= 150.01f;
        }
    }
    EXPECT_EQ(seen, GetParam().shown);
    EXPECT_EQ(movedDownrange, GetParam().shown);
    ASSERT_EQ(hits.size(), 1u);
    for (const auto& ref : tracerPool->m_pooledObjects) EXPECT_FALSE(ref->activeSelf()) << "hidden after the hit";
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsSceneTracers,
                         testing::Values(TracerCase{0.0f, false}, TracerCase{1.0f, true}));

// The wall at 50 m would be struck well within the 60 frames, so an empty hit list means that no
// flight was started. The total error count shows that the refusal is reported once and not again
// in later frames.
TEST_F(BallisticsScene, AShotWithoutAZeroTableIsRefused) {
    wallAt(50, false);
    eng::LogCapture log;
    system->FireBallisticsBullet(eng::Asset<game::BulletProperties>::create(), nullptr, nullptr);
    runFrames(60);
    EXPECT_EQ(log.countContaining("no zero distances calculated"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(hits.empty());
}

// --- Bullet time -------------------------------------------------------------------------------

struct BulletTimeCase {
    double targetDistance;
    bool replayed;
};
void PrintTo(const BulletTimeCase& c, std::ostream* os) { *os << "target at " << c.targetDistance << " m"; }

class BallisticsSceneBulletTime : public BallisticsScene, public testing::WithParamInterface<BulletTimeCase> {};

// The checks right after fire() run before any tick, so the choice between replay and real shot
// must be made inside the firing call. Exactly one hit is expected either way: a replayed shot
// publishes the hits of its path and is not flown a second time as a real shot.
TEST_P(BallisticsSceneBulletTime, OnlyATargetBeyondTheMinimumDistanceIsReplayed) {
    const BulletTimeCase c = GetParam();
    allowBulletTime();
    wallAt(c.targetDistance, true);
    fire();
    EXPECT_EQ(system->BulletTimeRunning(), c.replayed);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.replayed ? 0.01f : 1.0f);
    EXPECT_EQ(btBullet->activeSelf(), c.replayed);
    runFrames(400);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].duringReplay, c.replayed);
    EXPECT_NEAR(hits[0].point.m_endPoint.z, c.targetDistance, 1e-3);
    EXPECT_EQ(replays, c.replayed ? 1 : 0);
    EXPECT_EQ(replaysEnded, replays);
    EXPECT_FALSE(system->BulletTimeRunning());
    EXPECT_FALSE(btBullet->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsSceneBulletTime,
                         testing::Values(BulletTimeCase{120, true}, BulletTimeCase{80, false}));

// The target would qualify at 120 m, but nobody listens for the start. The shot must then fall
// back to a real one and not be lost; its hit needs about a quarter of a second, and 30 frames
// give half a second.
TEST_F(BallisticsScene, BulletTimeNeedsAStartSubscriber) {
    system->m_bulletTimeEnabled = true;
    wallAt(120, true);
    fire();
    EXPECT_FALSE(system->BulletTimeRunning());
    runFrames(30);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].duringReplay);
}

TEST_F(BallisticsScene, TheReplayFliesThePathAndAnnouncesItsEnd) {
    allowBulletTime();
    std::vector<float> travelled;
    int finished = 0;
    System::EBulletTimeUpdated.subscribe(*listener, [&](float distance, float) { travelled.push_back(distance); });
    System::EBulletTimePathFinished.subscribe(*listener, [&] { ++finished; });
    wallAt(120, true);
    fire();
    runFrames(400);

    // Guards the loop below, which would pass without comparing anything on an empty or one-entry
    // list.
    ASSERT_GT(travelled.size(), 10u);
    EXPECT_FLOAT_EQ(travelled.front(), 0.0f) << "the first frame of the replay leaves the bullet at the muzzle";
    for (std::size_t i = 1; i < travelled.size(); ++i) EXPECT_GE(travelled[i], travelled[i - 1] - 1e-3f);
    // The last leg is the whole step that struck the wall.
    EXPECT_GE(travelled.back(), 120.0f);
    // A step covers at most about 5 m, 500 m/s for 0.01 s, so the end of the step that struck at
    // 120 m lies below 125 m; one more metre is slack.
    EXPECT_LE(travelled.back(), 126.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(replaysEnded, 1);
}

// Both kinds of shot are tried, with and without a bullet-time transform, since either could slip
// past a check made for the other. The 500 frames outlast the replay, so a shot that was queued
// instead of dropped would show up as a second hit.
TEST_F(BallisticsScene, ASecondShotDuringAReplayIsIgnored) {
    allowBulletTime();
    wallAt(120, true);
    fire();
    ASSERT_TRUE(system->BulletTimeRunning());
    runFrames(3);
    fire();
    fire(false);
    runFrames(500);
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(hits.size(), 1u);
}

// The cases fix one rule: the time scale from before the shot returns only if nobody changed it
// during the replay, while the fixed step returns in every case. With scale 1 before and 0 set
// during the replay, 0 stays.
struct RestoreCase {
    const char* label;
    float scaleBefore;
    float stepBefore;
    float scaleSetDuringReplay;  // negative: left alone
    float scaleAfter;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.label; }

class BallisticsSceneReplayRestore : public BallisticsScene, public testing::WithParamInterface<RestoreCase> {};

TEST_P(BallisticsSceneReplayRestore, TheClockComesBackAsTheReplayFoundIt) {
    const RestoreCase c = GetParam();
    allowBulletTime();
    eng::Time::setTimeScale(c.scaleBefore);
    eng::Time::setFixedDeltaTime(c.stepBefore);
    wallAt(120, true);
    fire();
    ASSERT_TRUE(system->BulletTimeRunning());
    // The fixed step shrinks by the same factor as game time: 0.02 becomes 0.0002, and 0.01
    // becomes 0.0001.
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), c.stepBefore * 0.01f);
    runFrames(5);
    // Zero is a real value here, the pause, so only a negative number can mean that nothing is
    // set.
    if (c.scaleSetDuringReplay >= 0) eng::Time::setTimeScale(c.scaleSetDuringReplay);
    // In the pause case the scale is 0 for all these frames and the replay must still end, so its
    // progress cannot depend on scaled game time.
    runFrames(400);

    EXPECT_EQ(replaysEnded, 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.scaleAfter);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), c.stepBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsSceneReplayRestore,
                         testing::Values(RestoreCase{"left alone", 1, 0.02f, -1, 1},
                                         RestoreCase{"a pause opened during the replay stays paused", 1, 0.02f, 0, 0},
                                         RestoreCase{"an ad closed during the replay keeps its scale", 1, 0.02f, 1, 1},
                                         RestoreCase{"slow motion from before the shot comes back", 0.5f, 0.01f, -1,
                                                     0.5f}));

TEST_F(BallisticsScene, AOnePointPathIsFiredAsARealShot) {
    allowBulletTime();
    // With the usual minimum a target at 2 m would be rejected as too near, and the one-point path
    // would never be reached.
    system->m_btMinDistance = 0;
    wallAt(2, true);  // struck on the first step: the check's path has one point
    eng::LogCapture log;
    fire();
    EXPECT_FALSE(system->BulletTimeRunning());
    runFrames(10);
    EXPECT_EQ(log.countContaining("single point"), 1);
    EXPECT_EQ(replays, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

// BulletTime is called directly because a fired shot would not yield such a path. Two default
// points share one position, so the length is zero, yet the path is long enough not to be turned
// away as a single point. Only the second is marked as a hit, hence one hit. The replay must still
// end and restore the clock, although there is no distance to fly.
TEST_F(BallisticsScene, AZeroLengthReplayFinishesAtOnce) {
    allowBulletTime();
    eng::GameObject& target = wallAt(50, true);
    std::vector<BulletPoint> path(2);
    path[1].m_hitType = game::PointHitType::Normal;
    path[1].m_hitTransform = target.handle();
    eng::LogCapture log;
    ASSERT_TRUE(system->BulletTime(path, &muzzle->transform(), &btBullet->transform(), &target.transform()));
    EXPECT_EQ(hits.size(), 1u) << "the path's hits are published at once";
    runFrames(150);
    EXPECT_EQ(log.countContaining("no length"), 1);
    EXPECT_EQ(replaysEnded, 1);
    EXPECT_FALSE(system->BulletTimeRunning());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
