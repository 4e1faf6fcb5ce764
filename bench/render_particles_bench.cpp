// Frame cost of particles: 2,000 live particles simulated and turned into their quads each frame, through
// the renderer front end into the recording backend (target: under 0.5 ms per frame).
#include <benchmark/benchmark.h>

#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace {

void BM_TwoThousandParticlesUpdateAndBuild(benchmark::State& state) {
    const int emitters = static_cast<int>(state.range(0));
    eng::registerRenderTypes();
    eng::World world;
    eng::RecordingDevice device(1280, 720);
    eng::RenderSystem system(world, device);
    world.addSystem(system);
    eng::GameObject& cam = world.createObject("Camera");
    cam.transform().setPosition({0, 2, -15});
    cam.addComponent<eng::Camera>();
    std::vector<eng::ParticleSystem*> systems;
    for (int i = 0; i < emitters; ++i) {
        eng::GameObject& o = world.createObject("Smoke");
        o.transform().setPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
        auto* ps = o.addComponent<eng::ParticleSystem>();
        ps->maxParticles = 2000 / emitters;
        ps->startLifetime = 1;
        ps->rateOverTime = static_cast<float>(ps->maxParticles) * 1.5f;  // keeps every pool full
        ps->gravityModifier = 0.2f;
        ps->sizeOverLifetime = {0.5f, 2};
        ps->colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
        systems.push_back(ps);
    }
    for (int i = 0; i < 90; ++i) world.tick(1.0 / 60);  // fill the pools
    for (auto _ : state) world.tick(1.0 / 60);
    int live = 0;
    for (const eng::ParticleSystem* ps : systems) live += ps->particleCount();
    state.counters["particles"] = live;
    state.counters["draws"] = device.drawCalls();
    world.removeSystem(system);
}
BENCHMARK(BM_TwoThousandParticlesUpdateAndBuild)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
