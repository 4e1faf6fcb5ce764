// UI pointer routing: which element a pointer lands on, and the events and pointer ids it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
