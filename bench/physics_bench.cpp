// Physics costs against a city-block-sized static mesh of about 200,000 triangles: 500 boxes dropped
// onto it, short probes, long rays, overlap queries into a small buffer, 40 cars on raycast wheels, and
// the ragdolls of 50 characters left kinematic and still (their step should cost next to nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {

// The game's physics step (50 Hz), and frames of exactly one step each.
constexpr float kStep = eng::Time::kDefaultFixedDeltaTime;
constexpr int kGrid = 317;        // vertices per side: 316 × 316 × 2 = 199,712 triangles
constexpr float kBlock = 300;     // metres per side
constexpr uint32_t kBoxLayer = 1u << 8;

// Gently rolling ground, so contacts and rays meet slanted triangles rather than one plane.
float groundHeight(float x, float z) { return 0.6f * std::sin(x * 0.21f) * std::cos(z * 0.17f); }

void addCityMesh(eng::World& world) {
    std::vector<eng::Vec3> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(kGrid * kGrid);
    const float cell = kBlock / (kGrid - 1);
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            const float px = x * cell - kBlock / 2, pz = z * cell - kBlock / 2;
            vertices.push_back({px, groundHeight(px, pz), pz});
        }
    for (uint32_t z = 0; z + 1 < kGrid; ++z)
        for (uint32_t x = 0; x + 1 < kGrid; ++x) {
            const uint32_t i = z * kGrid + x;
            indices.insert(indices.end(), {i, i + kGrid, i + kGrid + 1, i, i + kGrid + 1, i + 1});
        }
    world.createObject("CityBlock").addComponent<eng::MeshCollider>()->setMesh(std::move(vertices), std::move(indices));
}

struct Scene {
    eng::World world;
    eng::PhysicsWorld physics{world};
};

std::unique_ptr<Scene> makeScene() {
    eng::registerPhysicsTypes();
    auto scene = std::make_unique<Scene>();  // a new world resets the clock
    eng::Time::setFixedDeltaTime(kStep);
    addCityMesh(scene->world);
    return scene;
}

// Milliseconds of one physics step: wall time, and the time this thread actually ran (a busy machine
// preempts the wall clock, not the thread's own).
struct StepTime {
    double wall = 0, cpu = 0;
};

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The box scene, built once and shared by the query benchmarks (after the boxes have dropped).
Scene& boxScene(std::vector<StepTime>* steps = nullptr) {
    static std::unique_ptr<Scene> scene;
    if (scene) return *scene;
    scene = makeScene();
    eng::Random random(7);
    for (int i = 0; i < 500; ++i) {
        eng::GameObject& o = scene->world.createObject("Crate");
        o.setLayer(8);
        const float x = random.range(-120.0f, 120.0f), z = random.range(-120.0f, 120.0f);
        o.transform().setPosition({x, 1.5f + random.range(0.0f, 4.0f), z});
        o.addComponent<eng::BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
        o.addComponent<eng::Rigidbody>()->setMass(20);
    }
    scene->physics.syncTransforms();  // builds the bodies and the mesh tree before the clock runs
    for (int i = 0; i < 150; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMilliseconds();
        scene->world.tick(kStep);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (steps) steps->push_back({took.count(), threadMilliseconds() - cpuStart});
    }
    return *scene;
}

void BM_PhysicsFiveHundredBoxesOntoTheCityMesh(benchmark::State& state) {
    std::vector<StepTime> steps;
    for (auto _ : state) boxScene(&steps);
    if (steps.empty()) return;  // the scene was built by an earlier benchmark
    StepTime sum, worst;
    for (const StepTime& s : steps) {
        sum.wall += s.wall;
        sum.cpu += s.cpu;
        worst.wall = std::max(worst.wall, s.wall);
        worst.cpu = std::max(worst.cpu, s.cpu);
    }
    const auto n = static_cast<double>(steps.size());
    state.counters["mean_step_ms"] = sum.wall / n;
    state.counters["worst_step_ms"] = worst.wall;
    state.counters["mean_step_cpu_ms"] = sum.cpu / n;
    state.counters["worst_step_cpu_ms"] = worst.cpu;
    int asleep = 0;
    for (const auto& o : boxScene().world.objects())
        if (const auto* body = o->getComponent<eng::Rigidbody>()) asleep += body->isSleeping();
    state.counters["asleep_at_end"] = asleep;
}
BENCHMARK(BM_PhysicsFiveHundredBoxesOntoTheCityMesh)->Iterations(1)->Unit(benchmark::kMillisecond);

// The box scene for queries, with queries syncing transforms first (argument 1) or not (0).
const eng::PhysicsWorld& queryScene(benchmark::State& state) {
    Scene& scene = boxScene();
    scene.physics.setAutoSyncTransforms(state.range(0) != 0);
    return scene.physics;
}

// Query origins and directions drawn once, the same for every run.
struct Probe {
    eng::Vec3 origin, direction;
};
std::vector<Probe> probes(float rise, float spread) {
    eng::Random random(11);
    std::vector<Probe> out;
    for (int i = 0; i < 1000; ++i) {
        const float x = random.range(-140.0f, 140.0f), z = random.range(-140.0f, 140.0f);
        const eng::Vec3 d{random.range(-1.0f, 1.0f), -rise, random.range(-1.0f, 1.0f)};
        out.push_back({{x, groundHeight(x, z) + 1.5f, z}, d * spread + eng::Vec3{0, -rise, 0}});
    }
    return out;
}

void BM_PhysicsThousandShortProbes(benchmark::State& state) {
    const eng::PhysicsWorld& physics = queryScene(state);
    const std::vector<Probe> list = probes(1, 0.3f);  // mostly down, up to 2 m
    int hits = 0;
    for (auto _ : state) {
        eng::RaycastHit hit;
        for (const Probe& p : list) hits += physics.raycast(p.origin, p.direction, hit, 2);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsThousandShortProbes)->ArgName("autoSync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PhysicsThousandLongRays(benchmark::State& state) {
    const eng::PhysicsWorld& physics = queryScene(state);
    const std::vector<Probe> list = probes(0.02f, 1);  // nearly level, up to 100 m
    int hits = 0;
    for (auto _ : state) {
        eng::RaycastHit hit;
        for (const Probe& p : list) hits += physics.raycast(p.origin, p.direction, hit, 100);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsThousandLongRays)->ArgName("autoSync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PhysicsHundredOverlapSpheresIntoTwentySlots(benchmark::State& state) {
    const eng::PhysicsWorld& physics = queryScene(state);
    const std::vector<Probe> list = probes(1, 0);
    eng::Collider* slots[20];
    int found = 0;
    for (int i = 0; i < 2; ++i)  // warm the scratch buffers
        for (std::size_t q = 0; q < 100; ++q) found += physics.overlapSphere(list[q].origin, 3, slots, kBoxLayer);
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load();
        for (std::size_t q = 0; q < 100; ++q) found += physics.overlapSphere(list[q].origin, 3, slots, kBoxLayer);
        if (bench::allocationCount.load() != before) bench::allocationFault = true;
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PhysicsHundredOverlapSpheresIntoTwentySlots)->ArgName("autoSync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void addCar(eng::World& world, eng::Vec3 position) {
    eng::GameObject& car = world.createObject("Car");
    car.transform().setPosition(position);
    car.addComponent<eng::BoxCollider>()->setSize({1.8f, 0.6f, 4});
    auto* rb = car.addComponent<eng::Rigidbody>();
    rb->setMass(1500);
    rb->setCenterOfMass({0, -0.4f, 0});
    for (eng::Vec3 at : {eng::Vec3{0.8f, -0.3f, 1.4f}, eng::Vec3{-0.8f, -0.3f, 1.4f}, eng::Vec3{0.8f, -0.3f, -1.4f},
                         eng::Vec3{-0.8f, -0.3f, -1.4f}}) {
        eng::GameObject& w = world.createObject("Wheel", &car.transform());
        w.transform().setLocalPosition(at);
        auto* wheel = w.addComponent<eng::WheelCollider>();
        wheel->setRadius(0.4f);
        wheel->setMass(1000);
        wheel->setSuspensionDistance(0.2f);
        wheel->setSpring(25000);
        wheel->setDamper(1500);
        wheel->setForwardFriction({2, 1, 20, 5000, 2});
        wheel->setSidewaysFriction({0.2f, 1, 2, 7500, 2});
        wheel->setMotorTorque(1500);
        if (at.z > 0) wheel->setSteerAngle(5);
    }
}

void BM_PhysicsFortyCarsStep(benchmark::State& state) {
    std::unique_ptr<Scene> scene = makeScene();
    for (int i = 0; i < 40; ++i)
        addCar(scene->world, {-100.0f + 25.0f * static_cast<float>(i % 8), 1.5f, -60.0f + 30.0f * static_cast<float>(i / 8)});
    for (int i = 0; i < 60; ++i) scene->world.tick(kStep);  // settle and get rolling
    for (auto _ : state) scene->world.tick(kStep);
}
BENCHMARK(BM_PhysicsFortyCarsStep)->Unit(benchmark::kMillisecond);

// Argument: kinematic bodies standing still on the city mesh (eleven per character, as a ragdoll has).
void BM_PhysicsStillKinematicBodiesStep(benchmark::State& state) {
    std::unique_ptr<Scene> scene = makeScene();
    for (int i = 0; i < state.range(0); ++i) {
        eng::GameObject& part = scene->world.createObject("RagdollPart");
        part.transform().setPosition({-100.0f + 2.0f * static_cast<float>(i % 100), 1.0f, 2.0f * static_cast<float>(i / 100)});
        part.addComponent<eng::BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
        part.addComponent<eng::Rigidbody>()->setIsKinematic(true);
    }
    for (int i = 0; i < 10; ++i) scene->world.tick(kStep);
    for (auto _ : state) scene->world.tick(kStep);
}
BENCHMARK(BM_PhysicsStillKinematicBodiesStep)->ArgName("bodies")->Arg(0)->Arg(550)->Unit(benchmark::kMicrosecond);

}  // namespace
