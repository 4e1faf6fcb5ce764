// The ballistics scene's helpers: the one-per-scene rule, the effect pools, the hit-effect listener,
// the effect deactivator and the wind gusts on the private copy of the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "sniper/hit_listener_apply_force.h"
#include "sniper/hit_listener_spawn_particle.h"
#include "sniper/hit_tags.h"
#include "sniper/object_deactivator.h"
#include "sniper/object_pooler.h"
#include "sniper/rigid_body_access.h"
#include "sniper/sniper_and_ballistics_system.h"
#include "sniper/sniper_types.h"
#include "sniper/wind_randomizer.h"

namespace {

using game::ObjectPooler;
using game::SniperAndBallisticsSystem;

// Fixture for the helpers, with a new world for each test. The hit event is static and outlives
// that world, so its listeners are cleared before and after each test; otherwise a hit could reach
// a listener from an earlier test.
class BallisticsHelpers : public testing::Test {
protected:
    // gtest calls this for each suite and the two parameterised fixtures inherit it, so
    // registering the types has to bear being repeated in one process.
    static void SetUpTestSuite() { game::registerSniperTypes(); }
    void SetUp() override { SniperAndBallisticsSystem::EAnyHit.clear(); }
    void TearDown() override { SniperAndBallisticsSystem::EAnyHit.clear(); }

    // Builds a hidden template object and a pool that copies it. The pool fills itself on a later
    // tick, which is why its fields can be set after addComponent and why callers must tick before
    // they read m_pooledObjects. The world owns both objects.
    ObjectPooler& poolOf(const char* name, int amount, bool willGrow) {
        eng::GameObject& effect = world.createObject(name);
        effect.setActive(false);
        ObjectPooler& pool = *world.createObject(std::string(name) + "Pool").addComponent<ObjectPooler>();
        pool.m_pooledObject = &effect;
        pool.m_pooledAmount = amount;
        pool.m_willGrow = willGrow;
        return pool;
    }

    eng::World world;
};

TEST_F(BallisticsHelpers, ASecondSystemRemovesItselfWithAnError) {
    eng::LogCapture log;
    auto* first = world.createObject("First").addComponent<SniperAndBallisticsSystem>();
    world.createObject("Second").addComponent<SniperAndBallisticsSystem>();
    world.tick(1.0 / 60);
    EXPECT_EQ(
        log.countContaining("Ballistics and Sniper System singleton already exists in the scene, deleting object."), 1);
    EXPECT_EQ(world.find("Second"), nullptr);
    EXPECT_NE(world.find("First"), nullptr);
    // The system that was there first stays the instance; the newcomer's whole object is removed,
    // not just its component.
    EXPECT_EQ(SniperAndBallisticsSystem::instance(), first);
}

TEST_F(BallisticsHelpers, TheSystemFliesWithItsOwnCopyOfTheAir) {
    auto authored = eng::Asset<game::EnvironmentProperties>::create();
    eng::GameObject& object = world.createObject("Ballistics");
    // Kept inactive until both components have their fields, so that the system does not start
    // before it has been given its air.
    object.setActive(false);
    auto* system = object.addComponent<SniperAndBallisticsSystem>();
    system->m_environmentProperties = authored;
    auto* wind = object.addComponent<game::WindRandomizer>();
    wind->m_randomization = {10, 0, 10};
    object.setActive(true);

    std::vector<eng::Vec3> winds;
    // Sixty ticks of 1/60 s make one second of wind, sampled once a frame.
    for (int i = 0; i < 60; ++i) {
        world.tick(1.0 / 60);
        winds.push_back(system->GlobalEnvironmentProperties().m_windSpeedInMetric);
    }
    EXPECT_EQ(authored->m_windSpeedInMetric, eng::Vec3{}) << "the authored asset is never touched";
    int changes = 0;
    // Counts the frames where the wind differs from the one before. A randomization of {10, 0, 10}
    // bounds x by 10 and keeps y at exactly 0.
    for (std::size_t i = 1; i < winds.size(); ++i) {
        EXPECT_LE(std::abs(winds[i].x), 10.0f);
        EXPECT_EQ(winds[i].y, 0.0f);
        changes += winds[i] == winds[i - 1] ? 0 : 1;
    }
    // One second has room for gusts near 0.4 s and 0.8 s, so two changes are expected; the bounds
    // of 1 and 3 allow one either way.
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 3) << "a gust every 0.4 s";
}

// One run of takes from a pool. Each copy handed out is shown and stays shown, so takes above
// amount use the pool up. warnings is the total over the whole run, and poolSize is the size after
// the last take.
struct PoolCase {
    const char* label;
    int amount;
    bool willGrow;
    int takes;
    bool lastTakeGiven;
    int warnings;
    std::size_t poolSize;
};
// gtest finds this overload through the argument's namespace and prints the label in place of raw
// bytes, so it has to stay beside the struct.
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.label; }

class BallisticsHelpersPool : public BallisticsHelpers, public testing::WithParamInterface<PoolCase> {};

TEST_P(BallisticsHelpersPool, TakesFreeCopiesAndGrowsOnlyWhenAllowed) {
    const PoolCase c = GetParam();
    ObjectPooler& pool = poolOf("Spark", c.amount, c.willGrow);
    world.tick(1.0 / 60);
    ASSERT_EQ(pool.m_pooledObjects.size(), static_cast<std::size_t>(c.amount));
    for (const auto& copy : pool.m_pooledObjects) EXPECT_FALSE(copy->activeSelf());

    // Opened after the pool has filled, so that only warnings from the takes are counted.
    eng::LogCapture log;
    eng::GameObject* last = nullptr;
    std::vector<eng::GameObject*> taken;
    for (int i = 0; i < c.takes; ++i) {
        last = pool.GetPooledObject();
        // A refused take leaves last null, and the check after the loop reads that for the final
        // take.
        if (last == nullptr) continue;
        for (eng::GameObject* earlier : taken) EXPECT_NE(earlier, last) << "a shown copy is never handed out again";
        taken.push_back(last);
        // Being active is what marks a copy as in use; if it stayed hidden, the next take could
        // return the same one.
        last->setActive(true);
    }
    EXPECT_EQ(last != nullptr, c.lastTakeGiven);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), c.warnings);
    EXPECT_EQ(pool.m_pooledObjects.size(), c.poolSize);
}

// In the second case the third take finds both copies shown, gets null and logs one warning. In
// the third case a pool of one adds two copies for three takes, ends at size 3 and logs nothing.
INSTANTIATE_TEST_SUITE_P(Cases, BallisticsHelpersPool,
                         testing::Values(PoolCase{"within the pool", 2, false, 2, true, 0, 2},
                                         PoolCase{"used up, may not grow", 2, false, 3, false, 1, 2},
                                         PoolCase{"used up, grows", 1, true, 3, true, 0, 3}));

TEST_F(BallisticsHelpers, ADestroyedCopyIsReplacedInPlace) {
    ObjectPooler& pool = poolOf("Spark", 2, false);
    world.tick(1.0 / 60);
    // Remembered to show that the new copy is not simply the other free one: slot 0 is refilled
    // and returned although slot 1 was available.
    eng::GameObject* second = pool.m_pooledObjects[1].get();
    world.destroy(*pool.m_pooledObjects[0]);
    // Lets the destruction finish, so that the pool finds an empty slot. The pool may not grow,
    // yet refilling a slot is still allowed.
    world.tick(1.0 / 60);
    eng::GameObject* replacement = pool.GetPooledObject();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, second);
    EXPECT_EQ(pool.m_pooledObjects[0].get(), replacement);
    EXPECT_EQ(pool.m_pooledObjects.size(), 2u);
}

// tag selects the component put on the struck object and poolUsed the one pool whose effect must
// show. Only the metal effect becomes a child of what was hit.
struct ParticleCase {
    const char* label;
    int tag;       // 0 none, 1 metal, 2 wood, 3 body
    int poolUsed;  // index into default, metal, wood, body
    bool stuckToStruck;
};
void PrintTo(const ParticleCase& c, std::ostream* os) { *os << c.label; }

class BallisticsHelpersParticles : public BallisticsHelpers, public testing::WithParamInterface<ParticleCase> {};

TEST_P(BallisticsHelpersParticles, TheHitTagChoosesTheEffect) {
    const ParticleCase c = GetParam();
    // The order must match the poolUsed index. Each pool holds a single copy and may not grow, so
    // element 0 is its only effect.
    ObjectPooler* pools[] = {&poolOf("Default", 1, false), &poolOf("Metal", 1, false), &poolOf("Wood", 1, false),
                             &poolOf("Body", 1, false)};
    auto* listener = world.createObject("Effects").addComponent<game::HitListenerSpawnParticle>();
    listener->m_defaultHitPooler = pools[0];
    listener->m_metalHitPooler = pools[1];
    listener->m_woodHitPooler = pools[2];
    listener->m_bodyHitPooler = pools[3];
    eng::GameObject& struck = world.createObject("Struck");
    if (c.tag == 1) struck.addComponent<game::HitTagMetal>();
    if (c.tag == 2) struck.addComponent<game::HitTagWood>();
    if (c.tag == 3) struck.addComponent<game::HitTagBody>();
    // Fills the pools and gets the listener started before the hit is sent.
    world.tick(1.0 / 60);

    game::BulletPoint point;
    point.m_hitType = game::PointHitType::Normal;
    point.m_endPoint = {1, 2, 30};
    point.m_hitNormal = {0, 0, -1};
    point.m_hitTransform = struck.handle();
    // No tick follows before the checks: the effect has to be placed and shown within this call.
    SniperAndBallisticsSystem::CheckForHitEvents(point);

    for (int i = 0; i < 4; ++i) {
        eng::GameObject& effect = *pools[i]->m_pooledObjects[0];
        ASSERT_EQ(effect.activeSelf(), i == c.poolUsed) << "pool " << i;
        if (i != c.poolUsed) continue;
        EXPECT_EQ(effect.transform().position(), point.m_endPoint);
        // The effect faces along the hit normal, here {0, 0, -1}.
        EXPECT_NEAR(effect.transform().forward().z, -1.0f, 1e-5f);
        EXPECT_EQ(effect.transform().parent() == &struck.transform(), c.stuckToStruck);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsHelpersParticles,
                         testing::Values(ParticleCase{"untagged", 0, 0, false}, ParticleCase{"metal", 1, 1, true},
                                         ParticleCase{"wood", 2, 2, false}, ParticleCase{"body", 3, 3, false}));

TEST_F(BallisticsHelpers, AShownEffectIsHiddenAndDetachedAfterItsTime) {
    eng::GameObject& holder = world.createObject("Holder");
    eng::GameObject& effect = world.createObject("Effect", &holder.transform());
    // Hidden while the component is added, so that m_time is set before the showing that starts
    // the countdown.
    effect.setActive(false);
    effect.addComponent<game::ObjectDeactivator>()->m_time = 0.5f;
    effect.setActive(true);
    // 24 ticks are 0.4 s, short of the 0.5 s limit; 12 more make 0.6 s, past it.
    for (int i = 0; i < 24; ++i) world.tick(1.0 / 60);
    EXPECT_TRUE(effect.activeSelf());
    for (int i = 0; i < 12; ++i) world.tick(1.0 / 60);
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(effect.transform().parent(), nullptr);

    // Hidden early, the pending hide is dropped and a new showing gets its full time.
    effect.setActive(true);
    // 20 ticks before and 20 after the re-showing make 0.67 s in all but just 0.33 s since the
    // second showing. A countdown left over from the first would have hidden the effect by now.
    for (int i = 0; i < 20; ++i) world.tick(1.0 / 60);
    effect.setActive(false);
    effect.setActive(true);
    for (int i = 0; i < 20; ++i) world.tick(1.0 / 60);
    EXPECT_TRUE(effect.activeSelf());
}

// Bodies as the physics scene would answer: only the objects listed have one.
class FakeBodies final : public game::RigidBodyAccess {
public:
    std::vector<const eng::GameObject*> withBody;
    // Impulses are recorded in call order and nothing is moved, so the test can see both how many
    // arrived and when.
    std::vector<std::pair<const eng::GameObject*, eng::Vec3>> impulses;

    bool hasBody(const eng::GameObject& object) const override {
        return std::find(withBody.begin(), withBody.end(), &object) != withBody.end();
    }
    void addImpulse(eng::GameObject& object, eng::Vec3 impulse) override { impulses.emplace_back(&object, impulse); }
    void stop(eng::GameObject&) override {}
};

TEST_F(BallisticsHelpers, HitsPushBodiesOnceTheFrameIsDone) {
    FakeBodies bodies;
    game::setRigidBodies(&bodies);
    eng::GameObject& crate = world.createObject("Crate");
    eng::GameObject& wall = world.createObject("Wall");
    // The wall is left out, so its hit must produce no impulse: two hits are sent and one push is
    // expected.
    bodies.withBody = {&crate};
    world.createObject("Pusher").addComponent<game::HitListenerApplyForce>();
    world.tick(1.0 / 60);

    game::BulletPoint point;
    point.m_hitType = game::PointHitType::Normal;
    point.m_direction = {0, 0, 5};
    point.m_kineticEnergy = 16;  // fourth root 2
    point.m_hitTransform = crate.handle();
    SniperAndBallisticsSystem::CheckForHitEvents(point);
    // The same point is sent again with only the struck object changed, so the missing body is the
    // sole difference between the hits.
    point.m_hitTransform = wall.handle();
    SniperAndBallisticsSystem::CheckForHitEvents(point);
    EXPECT_TRUE(bodies.impulses.empty()) << "queued until the frame's updates are done";

    // This tick applies the queued push; the one after it shows that the push is not repeated.
    world.tick(1.0 / 60);
    ASSERT_EQ(bodies.impulses.size(), 1u);
    EXPECT_EQ(bodies.impulses[0].first, &crate);
    EXPECT_EQ(bodies.impulses[0].second, (eng::Vec3{0, 0, 20}));
    world.tick(1.0 / 60);
    EXPECT_EQ(bodies.impulses.size(), 1u) << "the queue is emptied once applied";
    game::setRigidBodies(nullptr);
}

}  // namespace
