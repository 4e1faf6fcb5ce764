// Particle systems through the recording backend: how many particles live over time, one draw per
// emitter, pooled restarts, run-time settings, simulation space and repeatable randomness.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/billboard.h"
#include "platform/render/recording_device.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_loader.h"
#include "render_scene.h"

namespace {

using eng::Color;
using eng::ParticleSystem;
using eng::Vec3;

constexpr double kStep = 0.125;  // exact in binary, so rates and lifetimes land on whole frames

// Each test builds emitters in one world, ticks it, then checks either the particle system's own
// state or the draw items the recording device kept for the last frame. No GPU is involved, so
// counts, colours and positions can be compared directly.
class RenderParticles : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderTypes();
        world.addSystem(system);
        test::addCamera(world, {0, 0, -10}, {0, 0, 0});
    }
    // `system` is declared after `world` and so is destroyed before it; removing it here keeps the
    // world from still listing a system that is gone.
    void TearDown() override { world.removeSystem(system); }
    // Eight frames make one second, so a lifetime of 0.5 s spans four frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    // A still emitter at `position` with nothing set but what the test sets.
    ParticleSystem& emitter(Vec3 position = {}, const char* name = "Effect") {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto& ps = *o.addComponent<ParticleSystem>();
        // With no rate and no speed, particles come only from what a test adds and stay where they
        // were born, which keeps counts and positions exact.
        ps.rateOverTime = 0;
        ps.startSpeed = 0;
        return ps;
    }
    // Finds the draw by its source component in the first camera's pass. Null means the emitter
    // drew nothing. The pointer leads into the device's last frame, so use it before ticking
    // again.
    const eng::DrawItem* drawOf(const ParticleSystem& ps) const {
        for (const eng::DrawItem& d : device.lastFrame().passes.at(0).draws)
            if (d.source == &ps) return &d;
        return nullptr;
    }

    eng::World world;
    eng::RecordingDevice device{320, 240};
    // Declared last because it is built from both the world and the device.
    eng::RenderSystem system{world, device};
};

struct CountCase {
    const char* name;
    float rate;
    std::vector<eng::ParticleBurst> bursts;
    float lifetime;
    float duration;
    bool looping;
    int maxParticles;
    // Frame numbers are totals and must rise from pair to pair, because the test runs only the
    // difference to the previous one.
    std::vector<std::pair<int, int>> countAfterFrames;  // frames since the start, live particles
};
// GoogleTest picks this up by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class RenderParticleCounts : public RenderParticles, public ::testing::WithParamInterface<CountCase> {};

// The settings are all in place before the first tick, since a burst at time 0 already comes out
// in that frame.
TEST_P(RenderParticleCounts, LiveParticlesFollowRateBurstsLifetimeAndCycle) {
    const CountCase& c = GetParam();
    ParticleSystem& ps = emitter();
    ps.rateOverTime = c.rate;
    ps.bursts = c.bursts;
    ps.startLifetime = c.lifetime;
    ps.duration = c.duration;
    ps.looping = c.looping;
    ps.maxParticles = c.maxParticles;
    int done = 0;
    for (const auto& [frame, expected] : c.countAfterFrames) {
        // For the frames 1, 4, 8 and 20 this runs 1, 3, 4 and 12 frames. A falling number would
        // run none and check at the wrong moment.
        frames(frame - done);
        done = frame;
        EXPECT_EQ(ps.particleCount(), expected) << "after " << frame << " frames";
    }
}

// A burst of the first frame with a 0.5 s life is still there after frame 4 and gone after frame
// 5. A burst at 0.5 s comes in frame 4, as 4 × 0.125 = 0.5. A looping cycle of 1 s restarts in
// frame 8, so its burst shows up again there. In the pool case the first frame asks for 30 from
// the burst and 80 × 0.125 = 10 from the rate, yet only 12 fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderParticleCounts,
    ::testing::Values(
        // 8 per second at 8 frames per second: one a frame, each living 8 frames.
        CountCase{"RateFillsUpToRateTimesLifetime", 8, {}, 1, 5, true, 100, {{1, 1}, {4, 4}, {8, 8}, {20, 8}}},
        CountCase{"BurstAtTheStartComesOutInTheFirstFrame", 0, {{0, 30}}, 0.5f, 5, true, 100,
                  {{1, 30}, {4, 30}, {5, 0}}},
        CountCase{"BurstLaterInTheCycle", 0, {{0.5f, 10}}, 5, 5, true, 100, {{3, 0}, {4, 10}, {30, 10}}},
        CountCase{"LoopingRepeatsTheBurstEachCycle", 0, {{0, 30}}, 0.5f, 1, true, 100, {{1, 30}, {7, 0}, {8, 30}}},
        CountCase{"OneCycleOnlyWithoutLooping", 0, {{0, 30}}, 0.5f, 1, false, 100, {{1, 30}, {8, 0}, {16, 0}}},
        CountCase{"PoolCapsTheCount", 80, {{0, 30}}, 5, 5, true, 12, {{1, 12}, {10, 12}}}));

TEST_F(RenderParticles, EachEmitterIsOneDrawOfOneCameraFacingQuadPerParticle) {
    ParticleSystem& a = emitter({-1, 0, 0}, "Sparks");
    ParticleSystem& b = emitter({1, 0, 0}, "Smoke");
    a.bursts = {{0, 5}};
    b.bursts = {{0, 40}};
    b.blendMode = eng::ParticleBlend::Additive;
    emitter({0, 0, 0}, "Idle");  // nothing emitted: nothing drawn
    frames(1);
    // Three emitters and 45 particles still make two draws.
    EXPECT_EQ(device.drawCalls(), 2);
    for (const ParticleSystem* ps : {&a, &b}) {
        const eng::DrawItem* d = drawOf(*ps);
        ASSERT_NE(d, nullptr) << ps->name();
        // Four corners and two triangles per particle: the 5 sparks need 20 positions and 30
        // indices, the 40 smoke particles 160 and 240.
        EXPECT_EQ(d->mesh->positions().size(), static_cast<std::size_t>(4 * ps->particleCount()));
        EXPECT_EQ(d->mesh->triangles(0).size(), static_cast<std::size_t>(6 * ps->particleCount()));
        EXPECT_TRUE(d->material->transparent());
        EXPECT_TRUE(const_cast<ParticleSystem*>(ps)->isVisible());
    }
    // Both blend modes count as transparent, so this float is what tells the additive material
    // from the default one.
    EXPECT_EQ(drawOf(a)->material->getFloat(eng::kAdditiveBlend), 0.0f);
    EXPECT_EQ(drawOf(b)->material->getFloat(eng::kAdditiveBlend), 1.0f);
}

// The burst lives two frames and the cycle lasts four, so after five frames both are over and the
// stop action has switched the object off.
TEST_F(RenderParticles, PooledEffectDisablesItselfWhenDoneAndPlaysAgainWhenShown) {
    ParticleSystem& ps = emitter();
    ps.bursts = {{0, 20}};
    ps.startLifetime = 0.25f;
    ps.duration = 0.5f;
    ps.looping = false;
    ps.stopAction = eng::ParticleStopAction::Disable;
    frames(1);
    EXPECT_EQ(ps.particleCount(), 20);
    frames(4);  // the cycle ends and the last particle dies
    EXPECT_FALSE(ps.gameObject().activeSelf());
    EXPECT_FALSE(ps.isAlive());

    ps.gameObject().setActive(true);  // the pool shows it again
    // Activating the object is enough to restart the effect; the test never calls play().
    EXPECT_TRUE(ps.isPlaying());
    frames(1);
    EXPECT_EQ(ps.particleCount(), 20);

    // Hidden half-way: the live particles go with it, and showing it starts a fresh cycle.
    ps.gameObject().setActive(false);
    // No tick lies between hiding and this check, so hiding itself must drop the particles.
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(ps.particleCount(), 20);
    // One step, 0.125 s: the clock started again from zero instead of going on from the hidden
    // cycle.
    EXPECT_FLOAT_EQ(ps.time(), static_cast<float>(kStep));
}

TEST_F(RenderParticles, StopEndsEmissionAndClearEndsTheParticles) {
    ParticleSystem& ps = emitter();
    ps.rateOverTime = 8;
    // Ten seconds is 80 frames, far longer than the test, so no particle dies of age and the count
    // changes only through emission, stop and clear.
    ps.startLifetime = 10;
    frames(3);
    ps.stop();
    frames(3);
    // Three frames at one particle a frame; without the stop it would be six by now.
    EXPECT_EQ(ps.particleCount(), 3);
    // A stopped system stays alive as long as it still has particles.
    EXPECT_TRUE(ps.isAlive());
    ps.clear();
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    frames(1);
    EXPECT_EQ(ps.particleCount(), 1);
}

// The first two particles are born white and the third red; then emission stops. Three particles
// have 12 corners, so 4 red and 8 white show that the older ones kept their birth colour.
TEST_F(RenderParticles, RunTimeColourAndEmissionSwitchReachOnlyNewParticles) {
    ParticleSystem& ps = emitter();
    ps.rateOverTime = 8;
    ps.startLifetime = 10;
    frames(2);
    ps.startColor = Color::red();
    frames(1);
    ps.emissionEnabled = false;
    frames(3);
    ASSERT_EQ(ps.particleCount(), 3);
    const auto& colors = drawOf(ps)->mesh->colors();
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color::red()), 4);  // one particle, four corners
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color::white()), 8);
}

TEST_F(RenderParticles, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSystem& ps = emitter();
    ps.bursts = {{0, 1}};
    ps.startLifetime = 1;
    ps.startSize = 2;
    ps.startColor = {1, 1, 1, 1};
    ps.sizeOverLifetime = {1, 0};
    ps.colorOverLifetime = {{1, 0, 0, 1}, {0, 0, 1, 0}};
    // The birth frame does not age the particle, so four further steps of 0.125 s make 0.5 of its
    // 1 s life.
    frames(5);  // born in the first frame, so half-way through its life
    const eng::Mesh& mesh = *drawOf(ps)->mesh;
    ASSERT_EQ(mesh.positions().size(), 4u);
    // The start size 2 times the curve's 0.5 makes a quad 1 wide. The corner's offset from the
    // centre is carried in the normals, while the positions hold the particle's centre.
    EXPECT_FLOAT_EQ(std::abs(mesh.normals()[0].x), 0.5f);  // half of 2 × 0.5 across
    // Midway between opaque red and clear blue; the white start colour leaves that unchanged.
    EXPECT_EQ(mesh.colors()[0], Color(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(RenderParticles, LocalParticlesRideWithTheObjectAndWorldOnesStayWhereTheyWereBorn) {
    ParticleSystem& local = emitter({0, 0, 0}, "Local");
    ParticleSystem& inWorld = emitter({0, 0, 0}, "World");
    inWorld.simulationSpace = eng::ParticleSimulationSpace::World;
    for (ParticleSystem* ps : {&local, &inWorld}) {
        ps->bursts = {{0, 1}};
        ps->startLifetime = 10;
    }
    frames(1);
    // Both objects move only after the particles are born, so the two simulation spaces give
    // different results in the next frame.
    for (ParticleSystem* ps : {&local, &inWorld}) ps->transform().setPosition({3, 0, 0});
    frames(1);
    // Applies the draw's own model matrix, so the check compares world points whether the offset
    // sits in the matrix or in the vertices.
    auto drawnAt = [&](const ParticleSystem& ps) {
        const eng::DrawItem& d = *drawOf(ps);
        return eng::multiplyPoint3x4(d.model, d.mesh->positions()[0]);
    };
    EXPECT_EQ(drawnAt(local), Vec3(3, 0, 0));
    EXPECT_EQ(drawnAt(inWorld), Vec3(0, 0, 0));
}

TEST_F(RenderParticles, ParticlesLeaveAlongTheObjectsForwardAndFallWithGravity) {
    ParticleSystem& ps = emitter();
    ps.transform().setEulerAngles({0, 90, 0});  // forward is +X
    // In world space the mesh positions can be read as world points without the model matrix.
    ps.simulationSpace = eng::ParticleSimulationSpace::World;
    // A zero angle leaves no random spread, so the flight direction is exactly the object's
    // forward.
    ps.coneAngle = 0;
    ps.startSpeed = 4;
    ps.gravityModifier = 1;
    ps.bursts = {{0, 1}};
    ps.startLifetime = 10;
    frames(1);
    frames(8);  // one second of flight
    const Vec3 p = drawOf(ps)->mesh->positions()[0];
    EXPECT_NEAR(p.x, 4, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
    // The exact drop is 4.905. Eight Euler steps give about 5.52 or 4.29, depending on whether
    // speed or position is updated first; both are 0.61 off and within the 15% allowance of 0.74.
    EXPECT_NEAR(p.y, -0.5f * 9.81f, 0.15f * 0.5f * 9.81f);  // about ½ g t², whatever the integration
}

TEST_F(RenderParticles, EffectsComeFromSceneDataAndPlayWhenLoaded) {
    const auto scene = eng::SceneLoader::parse(R"({"objects": [
        {"name": "Dust", "components": [{"type": "ParticleSystem", "looping": false, "startSpeed": 0,
            "rateOverTime": 0, "simulationSpace": "World", "blendMode": "Additive", "stopAction": "Destroy",
            "bursts": [{"time": 0, "count": 7}, {"time": 0.5, "count": 3}],
            "sizeOverLifetime": {"start": 2, "end": 0}, "colorOverLifetime": {"end": [1, 0, 0, 0]}}]},
        {"name": "Glow", "components": [{"type": "Billboard", "size": [3, 1], "additive": true}]},
        {"name": "Tracer", "components": [{"type": "TrailRenderer", "time": 0.2, "minVertexDistance": 0.05,
            "emitting": false}]}
    ]})", "inline.json");
    ASSERT_TRUE(scene.has_value());
    eng::SceneLoader(world).instantiate(*scene);
    auto& ps = *world.find("Dust")->getComponent<ParticleSystem>();
    EXPECT_EQ(ps.simulationSpace, eng::ParticleSimulationSpace::World);
    EXPECT_EQ(ps.stopAction, eng::ParticleStopAction::Destroy);
    // An ASSERT, because the next line indexes the second burst.
    ASSERT_EQ(ps.bursts.size(), 2u);
    EXPECT_EQ(ps.bursts[1].count, 3);
    EXPECT_EQ(ps.sizeOverLifetime.start, 2);
    EXPECT_EQ(ps.colorOverLifetime.end, Color(1, 0, 0, 0));
    EXPECT_EQ(ps.colorOverLifetime.start, Color::white());  // left out: the default
    frames(1);
    // Only the burst at time 0 has come out; the one at 0.5 s is not due after a single step.
    // Nothing called play(), so instantiating the scene started the effect.
    EXPECT_EQ(ps.particleCount(), 7);
    EXPECT_EQ(world.find("Glow")->getComponent<eng::Billboard>()->size, eng::Vec2(3, 1));
    EXPECT_FALSE(world.find("Tracer")->getComponent<eng::TrailRenderer>()->emitting);
}

TEST_F(RenderParticles, SameParticleSeedGivesTheSameParticles) {
    auto run = [&] {
        // Seeded at the start of each run, because the stream would otherwise go on from where the
        // previous run left it.
        eng::engineRandom(eng::EngineStream::Particles).seed(42);
        ParticleSystem& ps = emitter();
        ps.startSpeed = 3;
        ps.coneAngle = 60;
        ps.bursts = {{0, 10}};
        frames(3);
        // A copy, since the emitter is destroyed on the next line and the positions must outlive
        // it.
        std::vector<Vec3> positions = drawOf(ps)->mesh->positions();
        world.destroy(ps.gameObject());
        frames(1);
        return positions;
    };
    const std::vector<Vec3> first = run();
    EXPECT_EQ(run(), first);
    // Compares a corner of the first particle with one of the last. Without spread all ten would
    // fly together, and two equal runs would prove nothing.
    EXPECT_NE(first.front(), first.back());  // spread by the cone: really random
}

}  // namespace
