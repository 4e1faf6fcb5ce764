// Cost of navigation in a 1 km x 1 km grid city: baking and loading its mesh, one crowd update of 100
// walking agents, 100 path queries of up to 100 m, and 30 agents that re-path every frame as the
// enemies' movement code does. Also the shipped city itself: its scene baked from its colliders as
// bake_navmesh does, and its mesh asset loaded as the game does when the scene opens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/random.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_scene_asset.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/world.h"

namespace {

using eng::Vec3;

constexpr float kCitySize = 1000.0f;
constexpr float kBlock = 50.0f;     // one building and its streets
constexpr float kBuilding = 32.0f;  // side of a building's footprint
constexpr float kGroundQuad = 20.0f;

// Ground as a grid of quads (as road and pavement colliders come) and a building on every block.
eng::NavBuildInput cityInput() {
    eng::NavBuildInput in;
    const int quads = static_cast<int>(kCitySize / kGroundQuad);
    for (int z = 0; z <= quads; ++z)
        for (int x = 0; x <= quads; ++x)
            in.vertices.push_back({static_cast<float>(x) * kGroundQuad, 0, static_cast<float>(z) * kGroundQuad});
    for (int z = 0; z < quads; ++z) {
        for (int x = 0; x < quads; ++x) {
            const int a = z * (quads + 1) + x, b = a + quads + 1;
            in.indices.insert(in.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    const int blocks = static_cast<int>(kCitySize / kBlock);
    for (int z = 0; z < blocks; ++z)
        for (int x = 0; x < blocks; ++x)
            in.boxes.push_back({{(static_cast<float>(x) + 0.5f) * kBlock, 10, (static_cast<float>(z) + 0.5f) * kBlock},
                                {kBuilding / 2, 10, kBuilding / 2}});
    return in;
}

eng::NavBuildSettings citySettings() {
    eng::NavBuildSettings s;
    s.cellSize = 0.25f;
    s.cellHeight = 0.2f;
    s.tileSize = 64;
    return s;
}

const std::string& cityBytes() {
    static const std::string bytes = eng::NavMesh::bake(cityInput(), citySettings())->toBytes();
    return bytes;
}

// A street point: on the streets between buildings, inside the city.
Vec3 streetPoint(eng::Random& random) {
    const int blocks = static_cast<int>(kCitySize / kBlock);
    const float street = static_cast<float>(random.range(1, blocks)) * kBlock;
    const float along = random.range(10.0f, kCitySize - 10.0f);
    return random.value() < 0.5f ? Vec3{street, 0, along} : Vec3{along, 0, street};
}

// A street point 20 to 100 m from `from` (as far as the enemies chase).
Vec3 streetPointNear(eng::Random& random, const Vec3& from) {
    for (;;) {
        const Vec3 p = streetPoint(random);
        const float d = eng::distance(p, from);
        if (d > 20.0f && d <= 100.0f) return p;
    }
}

void BM_NavBakeCity(benchmark::State& state) {
    const eng::NavBuildInput input = cityInput();
    for (auto _ : state) {
        std::optional<eng::NavMesh> mesh = eng::NavMesh::bake(input, citySettings());
        benchmark::DoNotOptimize(mesh);
        state.counters["tiles"] = mesh->tileCount();
    }
}
BENCHMARK(BM_NavBakeCity)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NavLoadCity(benchmark::State& state) {
    const std::string& bytes = cityBytes();
    for (auto _ : state) {
        std::optional<eng::NavMesh> mesh = eng::NavMesh::fromBytes(bytes);
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_NavLoadCity)->Unit(benchmark::kMillisecond);

constexpr const char* kCityScene = "scenes/gameplay.json";

void BM_NavBakeCityScene(benchmark::State& state) {
    if (!eng::assetExists(kCityScene)) {
        state.SkipWithError("no city scene next to the benchmark binary (build the game target first)");
        return;
    }
    eng::registerEngineTypes();
    eng::loadProjectSettings();  // the scene's layer names
    const eng::NavBuildSettings settings = eng::loadNavSettings();
    for (auto _ : state) {
        std::optional<eng::NavMesh> mesh = eng::bakeSceneFile(kCityScene, settings);
        benchmark::DoNotOptimize(mesh);
        state.counters["tiles"] = mesh ? mesh->tileCount() : 0;
    }
}
BENCHMARK(BM_NavBakeCityScene)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NavLoadCityAsset(benchmark::State& state) {
    const std::string asset = eng::navMeshAssetPathFor(kCityScene);
    if (!eng::assetExists(asset)) {
        state.SkipWithError("no city navigation asset (run bake_navmesh)");
        return;
    }
    for (auto _ : state) {
        const std::optional<std::string> bytes = eng::readAssetText(asset);
        std::optional<eng::NavMesh> mesh = eng::NavMesh::fromBytes(*bytes);
        benchmark::DoNotOptimize(mesh);
        state.counters["MB"] = static_cast<double>(bytes->size()) / 1e6;
        state.counters["tiles"] = mesh ? mesh->tileCount() : 0;
    }
}
BENCHMARK(BM_NavLoadCityAsset)->Unit(benchmark::kMillisecond);

void BM_NavPathQueries100(benchmark::State& state) {
    const std::optional<eng::NavMesh> mesh = eng::NavMesh::fromBytes(cityBytes());
    const eng::NavQuery query(*mesh);
    eng::Random random(3);
    std::vector<std::pair<Vec3, Vec3>> pairs;
    while (pairs.size() < 100) {
        const Vec3 a = streetPoint(random);
        pairs.emplace_back(a, streetPointNear(random, a));
    }
    eng::NavPath path;
    path.corners.reserve(64);
    for (auto _ : state)
        for (const auto& [a, b] : pairs) benchmark::DoNotOptimize(query.calculatePath(a, b, path));
}
BENCHMARK(BM_NavPathQueries100)->Unit(benchmark::kMicrosecond);

// A world with the city's navigation and `count` agents spread over the streets.
struct CityCrowd {
    eng::World world;
    eng::NavSystem nav{world, *eng::NavMesh::fromBytes(cityBytes())};
    std::vector<eng::NavMeshAgent*> agents;
    eng::Random random{11};

    explicit CityCrowd(int count) {
        for (int i = 0; i < count; ++i) {
            eng::GameObject& o = world.createObject("Agent");
            o.transform().setPosition(streetPoint(random));
            agents.push_back(o.addComponent<eng::NavMeshAgent>());
        }
    }
};

void BM_NavCrowdUpdate100(benchmark::State& state) {
    CityCrowd city(100);
    for (eng::NavMeshAgent* a : city.agents) a->setDestination(streetPoint(city.random));
    for (int i = 0; i < 120; ++i) city.world.tick(1.0 / 60);  // paths planned, everyone walking
    const std::size_t before = bench::allocationCount;
    for (auto _ : state) city.world.tick(1.0 / 60);
    if (bench::allocationCount != before) bench::allocationFault = true;
}
BENCHMARK(BM_NavCrowdUpdate100)->Unit(benchmark::kMicrosecond);

// Each agent asks for a path from where it stands and pushes itself one frame along it.
void BM_NavRepathEveryFrame30(benchmark::State& state) {
    CityCrowd city(30);
    std::vector<Vec3> goals;
    for (eng::NavMeshAgent* a : city.agents) goals.push_back(streetPointNear(city.random, a->transform().position()));
    eng::NavPath path;
    path.corners.reserve(64);
    const eng::NavQuery& query = city.nav.query();
    for (auto _ : state) {
        for (std::size_t i = 0; i < city.agents.size(); ++i) {
            eng::NavMeshAgent& agent = *city.agents[i];
            if (query.calculatePath(agent.transform().position(), goals[i], path) == eng::NavPathStatus::None ||
                path.corners.size() < 2)
                continue;
            agent.move(eng::normalize(path.corners[1] - path.corners[0]) * (agent.speed / 60.0f));
        }
        city.world.tick(1.0 / 60);
    }
}
BENCHMARK(BM_NavRepathEveryFrame30)->Unit(benchmark::kMicrosecond);

}  // namespace
