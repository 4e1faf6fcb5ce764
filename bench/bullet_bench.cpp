// Bullets in flight: 100 bullets swept through the physics world each step while 20 impact effects a step
// are taken from the scene's pools and hide themselves again. Goal: under 0.5 ms per physics step, and no
// allocation once the pools are filled and every path has run once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "sniper/object_deactivator.h"
#include "sniper/object_pooler.h"
#include "weapons/bullet.h"
#include "weapons/effect_pool.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kBullets = 100;
constexpr int kEffectsPerStep = 20;
constexpr float kEffectSeconds = 0.05f;  // back in the pool after a few steps, so the pool cycles

struct Range {
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::GameObject* effect = nullptr;
};

std::unique_ptr<Range> makeRange() {
    eng::registerPhysicsTypes();
    eng::Time::setFixedDeltaTime(static_cast<float>(kStep));
    auto range = std::make_unique<Range>();
    eng::World& world = range->world;
    // Some scenery the sweeps have to test against: a row of walls beside the lanes.
    for (int i = 0; i < 50; ++i) {
        eng::GameObject& wall = world.createObject("Wall");
        wall.transform().setPosition({i % 2 ? -30.0f : 30.0f, 0, 20.0f * static_cast<float>(i)});
        wall.addComponent<eng::BoxCollider>()->setSize({1, 10, 15});
    }
    // A component that is enabled but inactive waits to start, and the world re-sorts the waiting starts
    // every frame (allocating). So the templates here start once and are then hidden or dropped.
    range->effect = &world.createObject("Impact");
    world.createObject("Sparks", &range->effect->transform());  // effects are small trees of parts
    range->effect->addComponent<game::ObjectDeactivator>();
    auto* pool = world.createObject("Effect Pools").addComponent<game::ObjectPooler>();
    pool->m_pooledObject = range->effect;
    // Three steps of effects are out at a time. Exactly that many copies, so every copy is used (and started)
    // during the warm-up: a copy never shown would wait to start, and the world re-sorts waiting starts
    // every frame.
    pool->m_pooledAmount = 3 * kEffectsPerStep;
    pool->m_willGrow = false;

    world.tick(kStep);
    range->effect->setActive(false);
    eng::GameObject& shot = world.createObject("Bullet");
    shot.setTag("Bullet");
    shot.addComponent<eng::SphereCollider>()->setRadius(0.02f);
    shot.addComponent<eng::Rigidbody>()->setMass(0.01f);
    auto* bullet = shot.addComponent<game::Bullet>();
    bullet->BulletVelocity = 60;
    bullet->MovementType = game::BulletMovementType::Calculated;
    for (int i = 0; i < kBullets; ++i) {
        const eng::Vec3 muzzle{static_cast<float>(i % 10) * 2 - 10, 1 + static_cast<float>(i / 10) * 0.5f, 0};
        world.instantiate(shot, muzzle, eng::Quat::identity());
    }
    world.destroy(shot);
    return range;
}

void showEffects(Range& range, int step) {
    for (int i = 0; i < kEffectsPerStep; ++i) {
        const eng::Vec3 at{static_cast<float>(i), 0, static_cast<float>(step)};
        game::showEffect(range.world, *range.effect, {at, eng::Quat::identity(), nullptr, kEffectSeconds});
    }
}

void BM_HundredBulletsAndTwentyPooledEffectsPerStep(benchmark::State& state) {
    auto range = makeRange();
    int step = 0;
    // Warm-up: the pool fills, bullets start, effects cycle through the pool and every buffer has grown.
    for (; step < 60; ++step) {
        showEffects(*range, step);
        range->world.tick(kStep);
    }
    std::vector<double> steps;
    steps.reserve(1024);
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        const auto start = std::chrono::steady_clock::now();
        showEffects(*range, step++);
        range->world.tick(kStep);
        const auto end = std::chrono::steady_clock::now();
        if (bench::allocationCount.load() != before) bench::allocationFault = true;
        if (steps.size() < steps.capacity()) steps.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    double sum = 0;
    for (double s : steps) sum += s;
    state.counters["mean_step_ms"] = sum / static_cast<double>(std::max<std::size_t>(1, steps.size()));
    state.counters["worst_step_ms"] = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
}
// 300 steps: six seconds of flight, well inside a bullet's ten-second life.
BENCHMARK(BM_HundredBulletsAndTwentyPooledEffectsPerStep)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
