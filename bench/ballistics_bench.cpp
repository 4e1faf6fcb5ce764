// Cost of the sniper ballistics: one full shot across a firing range of boxes (every step casts its
// ray against all of them), and the zero table a rifle computes when the scene starts.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/files.h"
#include "sniper/ballistics/ballistics_data_file.h"
#include "sniper/ballistics/bullet_flight.h"
#include "sniper/ballistics/drag_fits.h"
#include "platform/scene/world.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

struct Box {
    game::Vec3d min, max;
    const game::BallisticSurfaceSettings* surface;
    eng::Handle object;
};

// Boxes answered by slab tests; a ray starting inside a box does not hit it (as in the physics scene).
class BoxRange final : public game::RayQuery {
public:
    std::array<Box, 24> boxes{};

    bool cast(const game::Vec3d& origin, const game::Vec3d& direction, double length,
              game::RayHit& hit) const override {
        return game::castNearest(boxes, &hitBox, origin, direction, length, hit);
    }

    std::size_t castAll(const game::Vec3d& origin, const game::Vec3d& direction, double length,
                        std::span<game::RayHit> hits) const override {
        return game::castEvery(boxes, &hitBox, origin, direction, length, hits);
    }

private:
    static bool hitBox(const Box& box, const game::Vec3d& o, const game::Vec3d& d, double length, game::RayHit& hit) {
        const double origin[3] = {o.x, o.y, o.z};
        const double dir[3] = {d.x, d.y, d.z};
        const double lo[3] = {box.min.x, box.min.y, box.min.z};
        const double hi[3] = {box.max.x, box.max.y, box.max.z};
        double enter = 0, leave = length;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (dir[i] == 0) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
                continue;
            }
            double t0 = (lo[i] - origin[i]) / dir[i];
            double t1 = (hi[i] - origin[i]) / dir[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        if (axis < 0) return false;  // starts inside
        double normal[3] = {0, 0, 0};
        normal[axis] = dir[axis] > 0 ? -1 : 1;
        hit.point = o + d * enter;
        hit.normal = {normal[0], normal[1], normal[2]};
        hit.distance = enter;
        hit.object = box.object;
        hit.surface = box.surface;
        hit.activeBulletTimeTarget = false;
        return true;
    }
};

game::BallisticSurfaceSettings wood() {
    game::BallisticSurfaceSettings s;
    s.m_minEnergyToPenetrateInMetrics = 200;
    s.m_penetrationEnergyConsumptionPercent = 0.05f;
    return s;
}

// Thin wooden boards on the line of fire (penetrated) among plates and walls off to the sides.
BoxRange firingRange(const game::BallisticSurfaceSettings& board) {
    BoxRange range;
    for (std::size_t i = 0; i < range.boxes.size(); ++i) {
        const double z = 40.0 * static_cast<double>(i + 1);
        const bool onLine = i % 4 == 0;
        const double x = onLine ? -1.0 : 3.0 + static_cast<double>(i);
        range.boxes[i] = {{x, -2, z}, {x + 2, 2, z + 0.05}, onLine ? &board : nullptr,
                          {static_cast<uint32_t>(i + 1), 1}};
    }
    return range;
}

// The firing range's rifle round, from the game's assets next to the binary.
std::optional<game::BulletProperties> rangeRifle(benchmark::State& state) {
    const auto text = eng::readAssetText("ballistics/range-rifle.bullet");
    if (!text || !eng::assetExists(game::kDragFitsAsset)) {
        state.SkipWithError("no ballistics assets next to the benchmark binary (build the game target first)");
        return std::nullopt;
    }
    return game::parseBulletProperties(*text, "range-rifle.bullet");
}

void BM_FullShotAcrossTheFiringRange(benchmark::State& state) {
    auto loaded = rangeRifle(state);
    if (!loaded) return;
    game::BulletProperties& rifle = *loaded;
    const float zero[] = {100};
    game::ActivateBullet(rifle, zero, -9.81);
    const game::EnvironmentProperties air;
    const game::BallisticSurfaceSettings board = wood();
    const BoxRange range = firingRange(board);
    int steps = 0, hits = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        game::BulletFlight flight = game::beginFlight(rifle, air, game::Muzzle{}, 100);
        game::FlightStep step;
        steps = hits = 0;
        while (game::stepFlight(flight, range, step)) {
            ++steps;
            hits += step.hasPoint ? 1 : 0;
        }
        if (bench::allocationCount.load() != before) bench::allocationFault = true;
        benchmark::DoNotOptimize(flight.position);
    }
    state.counters["steps"] = steps;
    state.counters["hits"] = hits;
}
BENCHMARK(BM_FullShotAcrossTheFiringRange)->Unit(benchmark::kMicrosecond);

void BM_ZeroTableForTenDistances(benchmark::State& state) {
    const auto loaded = rangeRifle(state);
    if (!loaded) return;
    const float distances[] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    for (auto _ : state) {
        game::BulletProperties rifle = *loaded;  // an empty zero table each time
        game::ActivateBullet(rifle, distances, -9.81);
        benchmark::DoNotOptimize(rifle.m_calculatedTrajectoryInfo.data());
    }
}
BENCHMARK(BM_ZeroTableForTenDistances)->Unit(benchmark::kMicrosecond);

// A real shot fired through the scene's ballistics system with a pooled tracer, flown to its end in
// half-second frames. Once the pools are filled and one shot has flown, a shot allocates nothing.
void BM_SceneShotWithTracer(benchmark::State& state) {
    auto loaded = rangeRifle(state);
    if (!loaded) return;
    eng::World world;
    eng::GameObject& tracer = world.createObject("Tracer");
    tracer.setActive(false);
    auto* pool = world.createObject("TracerPool").addComponent<game::ObjectPooler>();
    pool->m_pooledObject = &tracer;
    pool->m_pooledAmount = 4;
    eng::GameObject& muzzle = world.createObject("Muzzle");
    auto* system = world.createObject("Ballistics").addComponent<game::SniperAndBallisticsSystem>();
    system->m_fireTransform = &muzzle;
    system->m_tracerPooler = pool;
    system->m_zeroDistances = {100};
    const game::BallisticSurfaceSettings board = wood();
    const BoxRange range = firingRange(board);
    system->SetRayQuery(&range);
    auto rifle = eng::Asset<game::BulletProperties>::create(*loaded);
    system->ActivateBullet(*rifle);
    world.tick(0.5);  // the pools fill as the scene starts

    auto flyOneShot = [&] {
        system->FireBallisticsBullet(rifle, nullptr, nullptr);
        for (int frame = 0; frame < 8; ++frame) world.tick(0.5);
    };
    flyOneShot();
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        flyOneShot();
        if (bench::allocationCount.load() != before) bench::allocationFault = true;
    }
}
BENCHMARK(BM_SceneShotWithTracer)->Unit(benchmark::kMicrosecond);

}  // namespace
