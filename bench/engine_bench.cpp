// Frame cost of the object model: many components writing transforms, and spawning/removing copies.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/log.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

struct Bobber : eng::Component {
    float phase = 0;
    void update() override {
        phase += 0.01f;
        transform().setLocalPosition({phase, 0, 0});
    }
};

struct Idle : eng::Component {
    void update() override {}
};

// 1,000 nodes as 10 chains of 100 so world transforms have real depth.
std::vector<eng::GameObject*> buildHierarchy(eng::World& world) {
    std::vector<eng::GameObject*> nodes;
    for (int chain = 0; chain < 10; ++chain) {
        eng::Transform* parent = nullptr;
        for (int i = 0; i < 100; ++i) {
            auto& o = world.createObject("Node", parent);
            nodes.push_back(&o);
            parent = &o.transform();
        }
    }
    return nodes;
}

void BM_FrameTenThousandComponents(benchmark::State& state) {
    eng::registerType<Bobber>("Bobber");
    eng::World world;
    auto nodes = buildHierarchy(world);
    for (int i = 0; i < 10000; ++i) nodes[static_cast<std::size_t>(i) % nodes.size()]->addComponent<Bobber>();
    world.tick(1.0 / 60);  // starts
    float sink = 0;
    for (auto _ : state) {
        world.tick(1.0 / 60);
        for (auto* n : nodes) sink += n->transform().position().x;  // read world transforms once per frame
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameTenThousandComponents)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocatesNothing(benchmark::State& state) {
    eng::registerType<Idle>("Idle");
    eng::World world;
    for (int i = 0; i < 1000; ++i) world.createObject("Idle").addComponent<Idle>();
    world.tick(1.0 / 60);
    world.tick(1.0 / 60);
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        world.tick(1.0 / 60);
        if (bench::allocationCount.load() != before) {
            bench::allocationFault = true;
            state.SkipWithError("steady-state frame allocated");
            break;
        }
    }
}
BENCHMARK(BM_SteadyFrameAllocatesNothing);

void BM_SpawnAndRemoveThousandCopies(benchmark::State& state) {
    eng::registerType<Idle>("Idle");
    eng::World world;
    // Prototypes live active under an inactive holder, so they never run but their copies are active.
    auto& holder = world.createObject("Templates");
    holder.setActive(false);
    auto& prototype = world.createObject("Prototype", &holder.transform());
    for (int i = 0; i < 9; ++i) world.createObject("Part", &prototype.transform()).addComponent<Idle>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto& copy = world.instantiate(prototype);
            world.destroy(copy);
        }
        world.tick(1.0 / 60);  // removals take effect at the end of the frame
    }
}
BENCHMARK(BM_SpawnAndRemoveThousandCopies)->Unit(benchmark::kMillisecond);

}  // namespace
