// Cost of the UI canvas per frame for 500 elements: the layout of every rect transform under a scaled
// canvas, and hit tests for ten pointers (target: under 0.5 ms per frame).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/app_services.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"

namespace {

eng::RectTransform& element(eng::World& world, eng::GameObject& parent, eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject& o = world.createObject("Element", &parent.transform());
    auto* rt = o.addComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return *rt;
}

void BM_UiLayoutAndHitTestFiveHundredElements(benchmark::State& state) {
    eng::registerUiTypes();
    const eng::ScreenInfo saved = eng::screen();
    eng::setScreenSize(1280, 720);
    eng::World world;
    eng::InputState input;
    eng::UiSystem ui(world, input);
    world.addSystem(ui);
    eng::GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    auto* scaler = canvas.addComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    canvas.addComponent<eng::RectTransform>();
    // 100 panels of 4 images each: 500 elements, two levels deep, as menus and the HUD nest them.
    for (int p = 0; p < 100; ++p) {
        eng::GameObject& panel =
            element(world, canvas, {static_cast<float>(p % 10) * 190, static_cast<float>(p / 10) * 105}, {180, 100})
                .gameObject();
        panel.addComponent<eng::Image>();
        for (int i = 0; i < 4; ++i)
            element(world, panel, {static_cast<float>(i) * 45, 10}, {40, 80}).gameObject().addComponent<eng::Image>();
    }
    world.tick(1.0 / 60);
    for (auto _ : state) {
        ui.onFrameStart();  // marks the layout stale, as every frame does
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(ui.raycast({static_cast<float>(i) * 127 + 13, static_cast<float>(i) * 71 + 7}));
    }
    world.clear();
    world.removeSystem(ui);
    eng::setScreenSize(saved.width, saved.height);
}
BENCHMARK(BM_UiLayoutAndHitTestFiveHundredElements)->Unit(benchmark::kMicrosecond);

}  // namespace
