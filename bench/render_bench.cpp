// Cost of the renderer front end (culling, sorting, building the frame) for 2,000 visible objects that
// share 10 materials, handed to the recording backend (target: under 1 ms per frame). The objects are
// not batched, so every one is culled and sorted on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace {

void BM_RenderFrontEndTwoThousandVisibleObjects(benchmark::State& state) {
    eng::registerRenderTypes();
    eng::World world;
    eng::RecordingDevice device(1280, 720);
    eng::RenderSystem system(world, device);
    eng::GameObject& camera = world.createObject("Camera");
    camera.transform().setPosition({0, 60, -60});
    camera.transform().lookAt({0, 0, 0});
    camera.addComponent<eng::Camera>();
    std::vector<std::shared_ptr<eng::Material>> materials;
    for (int i = 0; i < 10; ++i) {
        materials.push_back(std::make_shared<eng::Material>("lit", "Material"));
        materials.back()->setColor({static_cast<float>(i) / 10.0f, 0.5f, 0.5f, 1});
    }
    const std::shared_ptr<eng::Mesh> cube = eng::makeCubeMesh();
    for (int i = 0; i < 2000; ++i) {
        eng::GameObject& o = world.createObject("Part");
        o.transform().setPosition({static_cast<float>(i % 50) - 25, 0, static_cast<float>(i / 50) - 20});
        auto* r = o.addComponent<eng::MeshRenderer>();
        r->mesh = cube;
        r->setMaterial(materials[static_cast<std::size_t>(i % 10)]);
    }
    world.addSystem(system);
    world.tick(1.0 / 60);
    for (auto _ : state) system.onRender();
    state.counters["draws"] = device.drawCalls();
    world.removeSystem(system);
}
BENCHMARK(BM_RenderFrontEndTwoThousandVisibleObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
