// Rect transform layout: anchors, pivots and stretching under a canvas scaler at several screen sizes.
#include <gtest/gtest.h>

#include "ui_test_scene.h"

namespace {

// Checks anchor, pivot and stretch arithmetic by building a small tree of rect transforms on a
// scaled canvas and comparing the result with rectangles worked out by hand. Each screen case
// supplies a screen size, a width-or-height match and the scale factor that should follow from a
// 1920 x 1080 reference. Expected rectangles are written in canvas units and multiplied by that
// scale to get the screen pixels. A separate test covers object scale about the pivot and the way
// back from a screen point to a local one. Properties are set first, then one frame is ticked, and
// the rectangles are read after it.
struct ScreenCase {
    int width, height;
    float match;
    float expectedScale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase; without it a failing case is printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " match " << c.match; }

class UiLayoutAtScreenSize : public testing::TestWithParam<ScreenCase> {};

// The four comparisons are non-fatal, so one wrong edge does not hide the others, and the trace
// names the rectangle they belong to.
void expectRect(const eng::Rect& actual, const eng::Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

eng::Rect scaled(const eng::Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

TEST_P(UiLayoutAtScreenSize, PlacesAnchoredAndStretchedRects) {
    const ScreenCase& c = GetParam();
    test::UiScene scene(c.width, c.height);
    eng::GameObject& canvasObject = scene.canvas();
    auto* scaler = canvasObject.addComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = c.match;

    auto add = [&](eng::GameObject& parent, const char* name) {
        return scene.world.createObject(name, &parent.transform()).addComponent<eng::RectTransform>();
    };
    // Anchors and pivot keep their defaults here, and the expected rectangle relies on both being
    // the centre: on a 1920 wide canvas x is 960 - 100 + 10 = 870.
    eng::RectTransform* centred = add(canvasObject, "Centred");
    centred->sizeDelta = {200, 100};
    centred->anchoredPosition = {10, 20};
    eng::RectTransform* stretch = add(canvasObject, "Stretch");
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    // With the anchors at opposite corners the offsets are insets from the parent's edges, a
    // negative maximum pulling inwards: 1920 x 1080 leaves 1880 x 1020 at (10, 20).
    stretch->setOffsetMin({10, 20});
    stretch->setOffsetMax({-30, -40});
    eng::RectTransform* corner = add(canvasObject, "Corner");
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 0};
    corner->anchoredPosition = {-5, 5};
    corner->sizeDelta = {50, 50};
    eng::RectTransform* child = add(stretch->gameObject(), "TopLeftOfStretch");
    child->anchorMin = child->anchorMax = child->pivot = {0, 1};
    child->sizeDelta = {100, 50};
    eng::RectTransform* half = add(stretch->gameObject(), "RightHalfOfStretch");
    half->anchorMin = {0.5f, 0};
    half->anchorMax = {1, 1};
    // A zero sizeDelta makes the size exactly the span between the anchors, here the right half of
    // the parent at its full height.
    half->sizeDelta = {0, 0};
    half->pivot = {0, 0};
    scene.frame();

    const auto* canvas = canvasObject.getComponent<eng::Canvas>();
    // Fatal, because every expectation below is derived from expectedScale and would fail along
    // with it.
    ASSERT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
    // Canvas units are pixels divided by the scale: 2560 x 1080 at 4/3 is a canvas of 1920 x 810.
    const float w = static_cast<float>(c.width) / c.expectedScale, h = static_cast<float>(c.height) / c.expectedScale;
    EXPECT_NEAR(canvas->size().x, w, 1e-2f);
    EXPECT_NEAR(canvas->size().y, h, 1e-2f);

    const eng::Rect stretchRect{10, 20, w - 40, h - 60};
    const struct {
        const eng::RectTransform* rt;
        eng::Rect expected;
    } checks[] = {
        {centred, {w / 2 - 100 + 10, h / 2 - 50 + 20, 200, 100}},
        {stretch, stretchRect},
        {corner, {w - 55, 5, 50, 50}},
        {child, {10, stretchRect.yMax() - 50, 100, 50}},
        {half, {10 + stretchRect.width / 2, 20, stretchRect.width / 2, stretchRect.height}},
    };
    for (const auto& check : checks) {
        // Both rectangles are measured from the canvas's lower-left corner, not the parent's,
        // which is why the child of Stretch is expected at x 10 and not 0.
        expectRect(check.rt->rect(), check.expected, check.rt->name().data());
        expectRect(check.rt->screenRect(), scaled(check.expected, c.expectedScale), check.rt->name().data());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UiLayoutAtScreenSize,
                         testing::Values(ScreenCase{1920, 1080, 0, 1}, ScreenCase{1280, 720, 0.5f, 2.0f / 3.0f},
                                         // Wider than the reference: by height the scale stays 1, by width it
                                         // grows, and halfway is the geometric mean.
                                         ScreenCase{2560, 1080, 1, 1}, ScreenCase{2560, 1080, 0, 4.0f / 3.0f},
                                         ScreenCase{2560, 1080, 0.5f, 1.1547005f}));

TEST(UiLayout, ObjectScaleWorksAroundThePivotAndLocalPointsFollowIt) {
    test::UiScene scene(1000, 1000);
    eng::GameObject& canvas = scene.canvas();
    eng::GameObject& panel = scene.element(canvas, "Panel", {100, 100, 200, 200});
    panel.getComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    // Moving the pivot to the centre would shift the panel by half its size, so the position moves
    // too and the unscaled rectangle stays 100..300 on both axes. Doubling it around (200, 200)
    // then gives 0..400.
    panel.getComponent<eng::RectTransform>()->anchoredPosition = {200, 200};  // pivot at (200, 200)
    panel.transform().setLocalScale({2, 2, 1});
    eng::GameObject& inner = scene.element(panel, "Inner", {0, 0, 50, 50});
    scene.frame();

    expectRect(panel.getComponent<eng::RectTransform>()->screenRect(), {0, 0, 400, 400}, "panel");
    expectRect(inner.getComponent<eng::RectTransform>()->screenRect(), {0, 0, 100, 100}, "inner");
    eng::Vec2 local;
    // Local points count from the pivot in unscaled units: (300, 100) is (100, -100) away from it,
    // and halving for the scale gives (50, -50).
    ASSERT_TRUE(panel.getComponent<eng::RectTransform>()->screenPointToLocal({300, 100}, local));
    EXPECT_NEAR(local.x, 50, 1e-4f);
    EXPECT_NEAR(local.y, -50, 1e-4f);

    // Attached to no object and so under no canvas, it has to report failure.
    eng::RectTransform detached;
    EXPECT_FALSE(detached.screenPointToLocal({1, 1}, local));
}

}  // namespace
