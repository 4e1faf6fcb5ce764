#pragma once
// A world with a UI system on a fixed screen, and helpers that build canvases and elements in code.
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"

namespace test {

class UiScene {
public:
    // Fonts come from the source tree's assets (they are read once, at first use).
    explicit UiScene(int width = 1280, int height = 720) : saved_(eng::screen()), savedAssetRoot_(eng::assetRoot()) {
        eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
        eng::registerUiTypes();
        eng::setScreenSize(width, height);
        world.addSystem(inputSystem);
        world.addSystem(ui);
    }
    // The systems go before the world does: it tells its systems about every object it removes.
    ~UiScene() {
        world.clear();
        world.removeSystem(ui);
        world.removeSystem(inputSystem);
        eng::setScreenSize(saved_.width, saved_.height);
        eng::setAssetRoot(savedAssetRoot_);
    }

    eng::GameObject& canvas(std::string name = "Canvas", int sortOrder = 0) {
        eng::GameObject& o = world.createObject(std::move(name));
        o.addComponent<eng::Canvas>()->sortOrder = sortOrder;
        o.addComponent<eng::RectTransform>();
        return o;
    }

    // An element at a fixed rectangle of its parent: anchors at the parent's lower-left corner.
    eng::GameObject& element(eng::GameObject& parent, std::string name, eng::Rect r) {
        eng::GameObject& o = world.createObject(std::move(name), &parent.transform());
        auto* rt = o.addComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }

    eng::Image& image(eng::GameObject& parent, std::string name, eng::Rect r) {
        return *element(parent, std::move(name), r).addComponent<eng::Image>();
    }

    void frame() { world.tick(1.0 / 60.0); }

    eng::World world;
    eng::InputState input;
    eng::InputSystem inputSystem{input};
    eng::UiSystem ui{world, input};

private:
    eng::ScreenInfo saved_;
    std::string savedAssetRoot_;
};

}  // namespace test
