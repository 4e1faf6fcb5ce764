// UI pointer routing: which element a pointer lands on, and the events and pointer ids it receives; past
// the UI, which collider under the pointer takes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/project_settings.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/canvas.h"
#include "ui_test_scene.h"

namespace {

using eng::PointerPhase;

std::vector<std::string>& deliveries() {
    static std::vector<std::string> log;
    return log;
}

// Writes "<object>:<event>#<pointer id>" for every event it receives (drags with their delta).
class PointerRecorder : public eng::Component, public eng::PointerHandler {
public:
    void onPointerDown(const eng::PointerEventData& e) override { note("down", e); }
    void onPointerUp(const eng::PointerEventData& e) override { note("up", e); }
    void onPointerClick(const eng::PointerEventData& e) override { note("click", e); }
    void onBeginDrag(const eng::PointerEventData& e) override { note("beginDrag", e); }
    void onDrag(const eng::PointerEventData& e) override {
        note("drag", e);
        deliveries().back() += " d=" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y));
    }
    void onEndDrag(const eng::PointerEventData& e) override { note("endDrag", e); }

private:
    void note(const char* what, const eng::PointerEventData& e) {
        deliveries().push_back(gameObject().name() + ":" + what + "#" + std::to_string(e.pointerId));
    }
};

struct PointerCase {
    const char* name;
    std::vector<eng::PointerEvent> events;
    std::vector<std::string> expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

eng::PointerEvent down(int id, float x, float y) { return {id, PointerPhase::Down, {x, y}, {}}; }
eng::PointerEvent drag(int id, float x, float y) { return {id, PointerPhase::Drag, {x, y}, {}}; }
eng::PointerEvent up(int id, float x, float y) { return {id, PointerPhase::Up, {x, y}, {}}; }

class UiPointerRouting : public testing::TestWithParam<PointerCase> {
protected:
    // Screen 1280 x 720, canvas without a scaler, so canvas units are pixels. From bottom to top:
    //   Back     whole screen
    //   Front    (540, 260) 200 x 200, with a Label (no handler) over its middle
    //   Locked   group with blocksRaycasts off, image at (0, 0) 200 x 200
    //   Window   mask at (1000, 300) 200 x 200 with a child Spill at (900, 300) 380 x 200
    //   Hidden   inactive, image at (0, 500) 200 x 200
    //   Under    (300, 600) 100 x 100 on this canvas; Overlay covers it from a canvas sorted above,
    //            made first so sorting, not creation order, has to put it on top
    //   Fade     whole screen, raycastTarget off
    void SetUp() override {
        eng::GameObject& overlayCanvas = scene.canvas("OverlayCanvas", 5);
        eng::GameObject& canvas = scene.canvas();
        recorded(scene.image(canvas, "Back", {0, 0, 1280, 720}));
        eng::Image& front = recorded(scene.image(canvas, "Front", {540, 260, 200, 200}));
        scene.image(front.gameObject(), "Label", {50, 50, 100, 100});
        eng::GameObject& locked = scene.element(canvas, "Locked", {0, 0, 1280, 720});
        locked.addComponent<eng::CanvasGroup>()->blocksRaycasts = false;
        recorded(scene.image(locked, "LockedImage", {0, 0, 200, 200}));
        eng::Image& window = scene.image(canvas, "Window", {1000, 300, 200, 200});
        window.raycastTarget = false;
        window.gameObject().addComponent<eng::Mask>();
        recorded(scene.image(window.gameObject(), "Spill", {-100, 0, 380, 200}));
        eng::Image& hidden = recorded(scene.image(canvas, "Hidden", {0, 500, 200, 200}));
        hidden.gameObject().setActive(false);
        recorded(scene.image(canvas, "Under", {300, 600, 100, 100}));
        recorded(scene.image(overlayCanvas, "Overlay", {300, 600, 100, 100}));
        recorded(scene.image(canvas, "Fade", {0, 0, 1280, 720})).raycastTarget = false;
        deliveries().clear();
    }

    eng::Image& recorded(eng::Image& image) {
        image.gameObject().addComponent<PointerRecorder>();
        return image;
    }

    test::UiScene scene;
};

TEST_P(UiPointerRouting, DeliversToTheTopmostTarget) {
    for (const eng::PointerEvent& e : GetParam().events) scene.ui.queuePointer(e);
    scene.frame();
    EXPECT_EQ(deliveries(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiPointerRouting,
    testing::Values(
        PointerCase{"topmost wins, a child without handlers passes to its parent, fade lets it through",
                    {down(-1, 640, 360), up(-1, 640, 360)},
                    {"Front:down#-1", "Front:up#-1", "Front:click#-1"}},
        PointerCase{"a group that does not block raycasts passes through", {down(3, 100, 100), up(3, 100, 100)},
                    {"Back:down#3", "Back:up#3", "Back:click#3"}},
        PointerCase{"a mask clips its children's hits", {down(0, 950, 400), up(0, 950, 400)},
                    {"Back:down#0", "Back:up#0", "Back:click#0"}},
        PointerCase{"inside the mask the child is hit", {down(0, 1100, 400), up(0, 1100, 400)},
                    {"Spill:down#0", "Spill:up#0", "Spill:click#0"}},
        PointerCase{"inactive objects are not hit", {down(0, 100, 600), up(0, 100, 600)},
                    {"Back:down#0", "Back:up#0", "Back:click#0"}},
        PointerCase{"the canvas sorted higher is on top", {down(0, 350, 650), up(0, 350, 650)},
                    {"Overlay:down#0", "Overlay:up#0", "Overlay:click#0"}},
        PointerCase{"two pointers at once keep their own targets",
                    {down(0, 640, 360), down(1, 100, 100), drag(1, 90, 100), up(0, 640, 360), up(1, 640, 360)},
                    {"Front:down#0", "Back:down#1", "Back:beginDrag#1", "Back:drag#1 d=-10,0", "Front:up#0",
                     "Front:click#0", "Back:up#1", "Back:endDrag#1"}},
        PointerCase{"a drag begins past the threshold; released elsewhere, no click",
                    {down(-1, 640, 360), drag(-1, 642, 360), drag(-1, 660, 360), drag(-1, 900, 360), up(-1, 900, 360)},
                    {"Front:down#-1", "Front:beginDrag#-1", "Front:drag#-1 d=18,0", "Front:drag#-1 d=240,0", "Front:up#-1",
                     "Front:endDrag#-1"}}));

TEST(UiPointerInput, TouchesFromTheInputStoreArriveWithTheirFingerIds) {
    test::UiScene scene;
    eng::GameObject& canvas = scene.canvas();
    scene.image(canvas, "Pad", {0, 0, 640, 720}).gameObject().addComponent<PointerRecorder>();
    deliveries().clear();

    scene.input.queue(eng::TouchEvent{0, 7, eng::TouchAction::Down, {100, 100}});
    scene.input.queue(eng::TouchEvent{0, 9, eng::TouchAction::Down, {200, 100}});
    scene.frame();
    scene.input.queue(eng::TouchEvent{0, 7, eng::TouchAction::Up, {100, 100}});
    scene.frame();
    EXPECT_EQ(deliveries(), (std::vector<std::string>{"Pad:down#0", "Pad:down#1", "Pad:up#0", "Pad:click#0"}));
    EXPECT_TRUE(scene.ui.pointerOverUi(1));
    EXPECT_FALSE(scene.ui.pointerOverUi(0));
}

// Pointers that no UI element takes reach the colliders under them.
class WorldPointer : public testing::Test {
protected:
    // Screen 1280 x 720; the main camera at (0, 0, -10) looks at a 4 m Cube around the origin, which covers
    // about x 484..796, y 204..516 on screen. In front of the cube, 1 m boxes: a Trigger at (1, 0, -4) in
    // front of its right part (screen x about 753), a Shield on "Ignore Raycast" at (-1, 0, -4) (x about
    // 527), and a Hidden box on a layer the camera does not draw at (0, -1, -4) (y about 247). A UI Button
    // covers the cube's top (560, 440) 160 x 100.
    void SetUp() override {
        eng::registerPhysicsTypes();
        eng::GameObject& cameraObject = scene.world.createObject("Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        cameraObject.addComponent<eng::Camera>()->cullingMask = ~(1 << kHiddenLayer);
        box("Cube", {0, 0, 0}, 4);
        box("Trigger", {1, 0, -4}, 1).getComponent<eng::BoxCollider>()->setIsTrigger(true);
        box("Shield", {-1, 0, -4}, 1).setLayer(eng::layerFromName("Ignore Raycast"));
        box("Hidden", {0, -1, -4}, 1).setLayer(kHiddenLayer);
        eng::GameObject& canvas = scene.canvas();
        scene.image(canvas, "Button", {560, 440, 160, 100}).gameObject().addComponent<PointerRecorder>();
        deliveries().clear();
    }
    eng::GameObject& box(const char* name, eng::Vec3 position, float size) {
        eng::GameObject& o = scene.world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<eng::BoxCollider>()->setSize({size, size, size});
        o.addComponent<PointerRecorder>();
        return o;
    }
    void play(const std::vector<eng::PointerEvent>& events) {
        for (const eng::PointerEvent& e : events) scene.ui.queuePointer(e);
        scene.frame();
    }

    static constexpr int kHiddenLayer = 9;
    test::UiScene scene;
    eng::PhysicsWorld physics{scene.world};
};

class WorldPointerRouting : public WorldPointer, public testing::WithParamInterface<PointerCase> {};

TEST_P(WorldPointerRouting, DeliversToTheColliderUnderThePointerUnlessTheUiIsOnTop) {
    play(GetParam().events);
    EXPECT_EQ(deliveries(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPointerRouting,
    testing::Values(
        PointerCase{"a tap on the cube", {down(4, 640, 360), up(4, 640, 360)},
                    {"Cube:down#4", "Cube:up#4", "Cube:click#4"}},
        PointerCase{"the button over the cube wins", {down(-1, 640, 480), up(-1, 640, 480)},
                    {"Button:down#-1", "Button:up#-1", "Button:click#-1"}},
        PointerCase{"triggers, \"Ignore Raycast\" and undrawn layers are looked through",
                    {down(0, 753, 360), up(0, 753, 360), down(1, 527, 360), up(1, 527, 360), down(2, 640, 247),
                     up(2, 640, 247)},
                    {"Cube:down#0", "Cube:up#0", "Cube:click#0", "Cube:down#1", "Cube:up#1", "Cube:click#1",
                     "Cube:down#2", "Cube:up#2", "Cube:click#2"}},
        PointerCase{"a drag over the cube", {down(2, 640, 360), drag(2, 660, 350), up(2, 660, 350)},
                    {"Cube:down#2", "Cube:beginDrag#2", "Cube:drag#2 d=20,-10", "Cube:up#2", "Cube:click#2",
                     "Cube:endDrag#2"}},
        PointerCase{"released off the cube: no click", {down(0, 640, 360), up(0, 1200, 100)},
                    {"Cube:down#0", "Cube:up#0"}},
        PointerCase{"released on the button over the cube: no click", {down(0, 640, 360), up(0, 640, 480)},
                    {"Cube:down#0", "Cube:up#0"}},
        PointerCase{"nothing under the pointer", {down(0, 1200, 100), drag(0, 640, 360), up(0, 640, 360)}, {}}));

TEST_F(WorldPointer, TriggersTakePointersWhenAskedAndATouchOnTheWorldIsNotOverTheUi) {
    scene.ui.pointerHitsTriggers = true;
    play({down(0, 753, 360), down(1, 640, 480)});
    EXPECT_EQ(deliveries(), (std::vector<std::string>{"Trigger:down#0", "Button:down#1"}));
    EXPECT_FALSE(scene.ui.pointerOverUi(0));
    EXPECT_TRUE(scene.ui.pointerOverUi(1));
}

}  // namespace
