// Loading a large scene file: 5,000 objects with 3 components each (about 2 MB of JSON).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/math/color.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

// The three components cover different kinds of field: numbers, text and a vector here, an array
// in Health, a colour and an object reference in Marker.
struct Patrol : eng::Component {
    float speed = 1;
    int route = 0;
    std::string label;
    eng::Vec3 home;
};
struct Health : eng::Component {
    int points = 50;
    bool invulnerable = false;
    std::vector<float> armour;
};
struct Marker : eng::Component {
    eng::Color color;
    eng::Ref<eng::GameObject> target;
};

// These names must match the type and key strings that makeScene writes, and registration has to
// come before the first load.
void registerBenchTypes() {
    eng::registerType<Patrol>("BenchPatrol")
        .field<&Patrol::speed>("speed")
        .field<&Patrol::route>("route")
        .field<&Patrol::label>("label")
        .field<&Patrol::home>("home");
    eng::registerType<Health>("BenchHealth")
        .field<&Health::points>("points")
        .field<&Health::invulnerable>("invulnerable")
        .field<&Health::armour>("armour");
    eng::registerType<Marker>("BenchMarker").field<&Marker::color>("color").field<&Marker::target>("target");
}

// Object 7 gets id o7, position [7.5, 0.25, -7.75], rotation [0, 7, 0] and target o6. Targets name
// the object before, so the id is already written; object 0 targets itself. Angles wrap, so object
// 725 is turned by 5.
std::string makeScene(int objects) {
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        s += "{\"id\": \"o" + n + "\", \"name\": \"Object " + n + "\", \"tag\": \"Enemy\", \"position\": [" + n +
             ".5, 0.25, -" + n + ".75], \"rotation\": [0, " + std::to_string(i % 360) +
             ", 0], \"scale\": [1, 1, 1],\n \"components\": [\n"
             "  {\"type\": \"BenchPatrol\", \"speed\": 2.5, \"route\": " + n +
             ", \"label\": \"patrol route number " + n + " along the avenue\", \"home\": [1.25, 0, -3.5]},\n"
             "  {\"type\": \"BenchHealth\", \"points\": 50, \"invulnerable\": false, \"armour\": [0.1, 0.2, 0.3, 0.4]},\n"
             "  {\"type\": \"BenchMarker\", \"color\": [0.2, 0.4, 0.6, 1], \"target\": \"o" +
             std::to_string(i > 0 ? i - 1 : 0) + "\"}\n ]}";
        // JSON allows no trailing comma, so the last object gets only a line break.
        s += i + 1 < objects ? ",\n" : "\n";
    }
    return s + "]}\n";
}

void BM_LoadSceneOfFiveThousandObjects(benchmark::State& state) {
    registerBenchTypes();
    // Built once, outside the timed loop; each iteration then times making the world, parsing and
    // instantiating.
    const std::string text = makeScene(5000);
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        eng::World world;
        eng::SceneLoader loader(world);
        const auto doc = eng::SceneLoader::parse(text, "bench/large.json");
        if (!doc) {
            state.SkipWithError("the generated scene did not parse");
            break;
        }
        benchmark::DoNotOptimize(loader.instantiate(*doc).size());
        state.PauseTiming();  // tearing the world down is not part of the load
        // Left to the destructor, the objects would be freed at the end of the iteration, after
        // timing has resumed.
        world.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneOfFiveThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
