// Frame cost of particles: 2,000 live particles simulated and turned into their quads each frame, through
// the renderer front end into the recording backend (target: under 0.5 ms per frame). A steady frame of
// particles, trails and line renderers rewrites their meshes in place and must allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct EffectsScene {
    // Members are destroyed in reverse order, so the system goes before the world and device it
    // was built on. The pointer lists below own nothing; the objects belong to the world.
    eng::World world;
    eng::RecordingDevice device{1280, 720};
    eng::RenderSystem system{world, device};
    std::vector<eng::ParticleSystem*> emitters;
    std::vector<eng::GameObject*> movers;  // carry the trails
    std::vector<eng::LineRenderer*> lines;
    int frame = 0;

    EffectsScene() {
        eng::registerRenderTypes();
        world.addSystem(system);
        eng::GameObject& cam = world.createObject("Camera");
        cam.transform().setPosition({0, 2, -15});
        cam.addComponent<eng::Camera>();
    }
    // Without this the world would still list the system during member teardown, after the system
    // itself is gone.
    ~EffectsScene() { world.removeSystem(system); }

    void addEmitters(int count) {
        for (int i = 0; i < count; ++i) {
            eng::GameObject& o = world.createObject("Smoke");
            o.transform().setPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
            auto* ps = o.addComponent<eng::ParticleSystem>();
            // The 2,000 particles are split evenly: 1 emitter gets a pool of 2,000, and 20 get 100
            // each. Integer division drops a remainder, so count should divide 2,000.
            ps->maxParticles = 2000 / count;
            ps->startLifetime = 1;
            // With a lifetime of 1 s, a pool of 100 is fed 150 particles a second. It fills in
            // about 0.67 s, or 40 frames, and the surplus rate then replaces those that expire.
            ps->rateOverTime = static_cast<float>(ps->maxParticles) * 1.5f;  // keeps every pool full
            ps->gravityModifier = 0.2f;
            ps->sizeOverLifetime = {0.5f, 2};
            ps->colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
            emitters.push_back(ps);
        }
    }

    void addTrailsAndLines(int count) {
        for (int i = 0; i < count; ++i) {
            eng::GameObject& o = world.createObject("Tracer");
            auto* trail = o.addComponent<eng::TrailRenderer>();
            trail->time = 0.5f;
            // tick moves a mover at 3 rad/s on a radius of 4, about 0.2 units a frame. That
            // exceeds this distance, so each frame can add a trail point, and 0.5 s spans about 30
            // frames.
            trail->minVertexDistance = 0.05f;
            movers.push_back(&o);
            auto* line = world.createObject("Laser").addComponent<eng::LineRenderer>();
            line->setPositionCount(8);
            lines.push_back(line);
        }
    }

    // Movers circle and line points sway, so every trail and line changes each frame.
    void tick() {
        // Time comes from the frame count, not from a clock, so each run replays the same motion.
        const float t = static_cast<float>(++frame) * static_cast<float>(kFrame);
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float a = t * 3 + static_cast<float>(i);
            movers[i]->transform().setPosition({std::cos(a) * 4, 1, std::sin(a) * 4 + 5});
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (int p = 0; p < lines[i]->positionCount(); ++p)
                lines[i]->setPosition(p, {static_cast<float>(p), std::sin(t + static_cast<float>(p + i)), 5});
        // Positions are set before the world ticks, so this frame's work already sees them.
        world.tick(kFrame);
    }
};

void BM_TwoThousandParticlesUpdateAndBuild(benchmark::State& state) {
    EffectsScene scene;
    scene.addEmitters(static_cast<int>(state.range(0)));
    // 90 frames are 1.5 s, past both the fill and the first expiries at 1 s.
    for (int i = 0; i < 90; ++i) scene.tick();  // fill the pools
    for (auto _ : state) scene.tick();
    int live = 0;
    for (const eng::ParticleSystem* ps : scene.emitters) live += ps->particleCount();
    state.counters["particles"] = live;
    state.counters["draws"] = scene.device.drawCalls();
}
BENCHMARK(BM_TwoThousandParticlesUpdateAndBuild)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SteadyEffectsFrameAllocatesNothing(benchmark::State& state) {
    EffectsScene scene;
    scene.addEmitters(20);
    scene.addTrailsAndLines(10);
    // 120 frames are 2 s: twice the particle lifetime and four times the trail time.
    for (int i = 0; i < 120; ++i) scene.tick();  // pools full, trails at their length, storage grown
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        scene.tick();
        if (const std::size_t made = bench::allocationCount.load() - before; made != 0) {
            std::fprintf(stderr, "BM_SteadyEffectsFrameAllocatesNothing: %zu allocations in a frame\n", made);
            bench::allocationFault = true;
            // SkipWithError does not leave a range-based loop by itself, hence the break. Its text
            // is fixed, so the count is printed separately.
            state.SkipWithError("a steady frame of effects allocated");
            break;
        }
    }
    state.counters["draws"] = scene.device.drawCalls();
}
BENCHMARK(BM_SteadyEffectsFrameAllocatesNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
