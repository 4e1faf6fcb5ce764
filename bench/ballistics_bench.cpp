// Cost of the sniper ballistics in the firing range scene: one full shot of 300 steps, each casting its
// ray against the range's physics scene; the zero table the rifle computes when the range starts; and a
// real shot fired through the scene's ballistics system with its pooled tracer and path line, which
// allocates nothing once the pools are filled.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "sniper/ballistics/bullet_flight.h"
#include "sniper/object_pooler.h"
#include "sniper/physics_ray_query.h"
#include "sniper/range_rifle_aim.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60;
// Aimed this far up, a shot clears the backstop and flies its whole lifetime.
constexpr float kOverTheBackstopDegrees = -4;

// The firing range as the game loads it, started for one frame (the pools are filled, the zero table is
// computed). Null, with the benchmark skipped, when the game's assets are not next to the binary.
struct RangeScene {
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::SceneLoader loader{world};
    game::SniperAndBallisticsSystem* system = nullptr;
    eng::GameObject* rifle = nullptr;
    game::RangeRifleAim* aim = nullptr;

    static std::unique_ptr<RangeScene> load(benchmark::State& state) {
        eng::resetClock();
        eng::registerEngineTypes();
        if (!eng::assetExists("scenes/firing_range.json") || !eng::loadProjectSettings()) {
            state.SkipWithError("no game assets next to the benchmark binary (build the game target first)");
            return nullptr;
        }
        auto scene = std::make_unique<RangeScene>();
        if (!scene->loader.load("scenes/firing_range.json")) {
            state.SkipWithError("the firing range scene did not load");
            return nullptr;
        }
        scene->world.tick(kFrame);
        scene->system = game::SniperAndBallisticsSystem::instance();
        scene->rifle = scene->world.find("Rifle");
        scene->aim = scene->rifle != nullptr ? scene->rifle->getComponent<game::RangeRifleAim>() : nullptr;
        if (scene->system == nullptr || scene->aim == nullptr || !scene->aim->m_bullet) {
            state.SkipWithError("the firing range has no ballistics system or rifle");
            return nullptr;
        }
        return scene;
    }
};

void BM_FullShotInTheFiringRange(benchmark::State& state) {
    const auto scene = RangeScene::load(state);
    if (!scene) return;
    const game::PhysicsRayQuery rays(scene->physics, static_cast<uint32_t>(scene->system->m_rayMask));
    const game::Muzzle muzzle =
        game::muzzleFrom(scene->rifle->transform().position(), eng::euler(kOverTheBackstopDegrees, 0, 0));
    const game::BulletProperties& rifle = *scene->aim->m_bullet;
    const game::EnvironmentProperties& air = scene->system->GlobalEnvironmentProperties();
    int steps = 0, hits = 0;
    auto flyOneShot = [&] {
        game::BulletFlight flight = game::beginFlight(rifle, air, muzzle, 100);
        game::FlightStep step;
        steps = hits = 0;
        while (game::stepFlight(flight, rays, step)) {
            ++steps;
            hits += step.hasPoint ? 1 : 0;
        }
        benchmark::DoNotOptimize(flight.position);
    };
    flyOneShot();  // the physics queries warm up
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        flyOneShot();
        if (bench::allocationCount.load() != before) bench::allocationFault = true;
    }
    state.counters["steps"] = steps;
    state.counters["hits"] = hits;
}
BENCHMARK(BM_FullShotInTheFiringRange)->Unit(benchmark::kMicrosecond);

void BM_ZeroTableForTenDistances(benchmark::State& state) {
    const auto scene = RangeScene::load(state);
    if (!scene) return;
    const game::BulletProperties blank = [&] {
        game::BulletProperties b = *scene->aim->m_bullet;
        b.m_calculatedTrajectoryInfo.clear();
        b.m_zeroCalculated = false;
        return b;
    }();
    for (auto _ : state) {
        game::BulletProperties rifle = blank;  // an empty zero table each time
        scene->system->ActivateBullet(rifle);
        benchmark::DoNotOptimize(rifle.m_calculatedTrajectoryInfo.data());
    }
    state.counters["distances"] = static_cast<double>(scene->system->m_zeroDistances.size());
}
BENCHMARK(BM_ZeroTableForTenDistances)->Unit(benchmark::kMicrosecond);

// What the engine allocates to show and hide one pooled object (its components' enable and disable
// lists), which a shot pays for its tracer and its path line.
std::size_t showAndHideCost(game::ObjectPooler& pool) {
    eng::GameObject* object = pool.GetPooledObject();
    const std::size_t before = bench::allocationCount.load();
    object->setActive(true);
    object->setActive(false);
    return bench::allocationCount.load() - before;
}

// A real shot from the range's rifle with its tracer and path line, flown to its end and its path line
// hidden again in half-second frames. Beyond showing and hiding its two pooled objects, a shot
// allocates nothing.
void BM_SceneShotWithTracerAndPathLine(benchmark::State& state) {
    const auto scene = RangeScene::load(state);
    if (!scene) return;
    // The loose boxes' resting contacts allocate in the physics step; only the shot is counted here.
    for (const char* box : {"LooseBox1", "LooseBox2", "LooseBox3"}) scene->world.find(box)->setActive(false);
    scene->system->UseBulletTime(false);
    scene->aim->setEnabled(false);  // holds the rifle where it is put
    scene->rifle->transform().setRotation(eng::euler(kOverTheBackstopDegrees, 0, 0));
    auto flyOneShot = [&] {
        scene->system->FireBallisticsBullet(scene->aim->m_bullet, nullptr, nullptr);
        for (int frame = 0; frame < 18; ++frame) scene->world.tick(0.5);
    };
    flyOneShot();
    const std::size_t pooledObjectsCost =
        showAndHideCost(*scene->system->m_tracerPooler) + showAndHideCost(*scene->system->m_trajectoryRendererPooler);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        flyOneShot();
        allocations = bench::allocationCount.load() - before;
        if (allocations > pooledObjectsCost) bench::allocationFault = true;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["pooled_objects_cost"] = static_cast<double>(pooledObjectsCost);
}
BENCHMARK(BM_SceneShotWithTracerAndPathLine)->Unit(benchmark::kMillisecond);

}  // namespace
