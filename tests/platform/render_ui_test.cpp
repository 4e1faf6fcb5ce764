// The UI canvas drawn by the offscreen OpenGL ES 3.0 backend over the 3D frame (skipped where no GL exists
// at all), and the UI draw list reaching the recording backend.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/log.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/outline.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"
#include "ui_test_scene.h"

namespace {

using eng::Color;
using eng::Color32;
using test::near;

constexpr int kWidth = 128, kHeight = 64;
constexpr Color32 kClear{0, 0, 255, 255};

// A UI scene drawn over a blue camera clear by a real GL renderer.
class RenderUi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.open(scene.world, kWidth, kHeight)) GTEST_SKIP() << test::kNoGl;
        gl.system->setOverlay(&scene.ui.drawList());
        test::addCamera(scene.world, {0, 0, -5}).backgroundColor = {0, 0, 1, 1};
        canvas = &scene.canvas();
    }
    void frame() {
        scene.frame();
        image = gl.image();
    }
    // A pixel in the UI's coordinates: x right, y up from the bottom row.
    Color32 at(int x, int y) const { return image.at(x, kHeight - 1 - y); }
    eng::Image& panel(eng::GameObject& parent, const char* name, eng::Rect r, Color c, const char* sprite = "") {
        eng::Image& i = scene.image(parent, name, r);
        i.color = c;
        i.sprite = sprite;
        return i;
    }

    test::UiScene scene{kWidth, kHeight};
    test::OffscreenGl gl;
    eng::GameObject* canvas = nullptr;
    eng::PixelImage image;
};

TEST_F(RenderUi, PanelsCoverTheirPixelsFromTheBottomLeftAndBlendInDrawOrder) {
    panel(*canvas, "Red", {8, 8, 48, 24}, Color::red());
    panel(*canvas, "Glass", {32, 16, 48, 32}, {1, 1, 1, 0.5f});  // later: on top
    frame();
    struct {
        int x, y;
        Color32 expected;
    } const probes[] = {
        {8, 8, {255, 0, 0}},       {55, 8, {255, 0, 0}},      // the red panel's corner pixels
        {8, 31, {255, 0, 0}},      {7, 8, kClear},            // and just outside them
        {8, 7, kClear},            {56, 8, kClear},           {8, 32, kClear},
        {40, 20, {255, 128, 128}}, {70, 40, {128, 128, 255}},  // half white over red, over the clear
        {120, 60, kClear},
    };
    for (const auto& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.expected)) << "at " << p.x << ", " << p.y;
}

TEST_F(RenderUi, MasksShowChildrenOnlyInsideTheirShapeAndOutsideAnInvertedOne) {
    // A rounded mask: its transparent corners mask nothing.
    eng::Image& window = panel(*canvas, "Window", {16, 16, 32, 32}, Color::white(), "RoundedPanel");
    window.gameObject().addComponent<eng::Mask>()->showMaskGraphic = false;
    panel(window.gameObject(), "Inside", {-8, -8, 48, 48}, Color::green());
    eng::Image& hole = panel(*canvas, "Hole", {80, 16, 32, 32}, Color::white());
    auto* cut = hole.gameObject().addComponent<eng::Mask>();
    cut->showMaskGraphic = false;
    cut->inverted = true;
    panel(hole.gameObject(), "Around", {-8, -8, 48, 48}, {1, 1, 0, 1});
    // Drawn after both masks, where the first one raised the stencil: it shows only if the pop undid it.
    panel(*canvas, "After", {30, 30, 4, 4}, Color::white());
    frame();
    EXPECT_TRUE(near(at(24, 40), {0, 255, 0}));    // inside the window
    EXPECT_TRUE(near(at(12, 30), kClear));         // the child beyond the window
    EXPECT_TRUE(near(at(16, 16), kClear));         // the window's rounded-off corner
    EXPECT_TRUE(near(at(96, 32), kClear));         // inside the hole
    EXPECT_TRUE(near(at(76, 32), {255, 255, 0}));  // the child around the hole
    EXPECT_TRUE(near(at(31, 31), {255, 255, 255}));
}

struct StencilCase {
    const char* name;
    eng::UiStencilCompare compare;
    bool insideWindow, beyondWindow, insideHole, aroundHole;  // where the children show
};

void PrintTo(const StencilCase& c, std::ostream* os) { *os << c.name; }

class RenderUiStencilCompare : public RenderUi, public ::testing::WithParamInterface<StencilCase> {};

TEST_P(RenderUiStencilCompare, ChildrenOverridingTheirMaskShowWhereTheComparisonPasses) {
    const StencilCase& c = GetParam();
    eng::Image& window = panel(*canvas, "Window", {16, 16, 32, 32}, Color::white());
    window.gameObject().addComponent<eng::Mask>()->showMaskGraphic = false;
    panel(window.gameObject(), "Inside", {-8, -8, 48, 48}, Color::green()).stencilCompare = c.compare;
    eng::Image& hole = panel(*canvas, "Hole", {80, 16, 32, 32}, Color::white());
    auto* cut = hole.gameObject().addComponent<eng::Mask>();
    cut->showMaskGraphic = false;
    cut->inverted = true;
    panel(hole.gameObject(), "Around", {-8, -8, 48, 48}, {1, 1, 0, 1}).stencilCompare = c.compare;
    frame();
    const auto shows = [&](int x, int y, Color32 colour, bool shown) { return near(at(x, y), shown ? colour : kClear); };
    EXPECT_TRUE(shows(24, 40, {0, 255, 0}, c.insideWindow));
    EXPECT_TRUE(shows(12, 30, {0, 255, 0}, c.beyondWindow));
    EXPECT_TRUE(shows(96, 32, {255, 255, 0}, c.insideHole));
    EXPECT_TRUE(shows(76, 32, {255, 255, 0}, c.aroundHole));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderUiStencilCompare,
    ::testing::Values(StencilCase{"equal keeps to the masks", eng::UiStencilCompare::Equal, true, false, false, true},
                      StencilCase{"not equal inverts them", eng::UiStencilCompare::NotEqual, false, true, true, false},
                      StencilCase{"always ignores them", eng::UiStencilCompare::Always, true, true, true, true}));

TEST_F(RenderUi, AnOutlinedImageRimsItsShapeUntilTheOutlineIsSwitchedOff) {
    panel(*canvas, "Boxed", {40, 20, 40, 20}, Color::white(), "RoundedPanel");
    auto* outline = scene.world.find("Boxed")->addComponent<eng::Outline>();
    outline->effectColor = Color::red();
    outline->effectDistance = {3, -3};
    frame();
    EXPECT_TRUE(near(at(60, 30), {255, 255, 255}));  // the image itself on top
    EXPECT_TRUE(near(at(38, 30), {255, 0, 0}));      // within 3 pixels of its edges
    EXPECT_TRUE(near(at(60, 18), {255, 0, 0}));
    EXPECT_TRUE(near(at(81, 30), {255, 0, 0}));
    EXPECT_TRUE(near(at(35, 30), kClear));  // beyond them
    EXPECT_TRUE(near(at(60, 45), kClear));
    EXPECT_TRUE(near(at(37, 17), kClear));  // the rim keeps the sprite's rounded corners
    outline->setEnabled(false);
    frame();
    EXPECT_TRUE(near(at(38, 30), kClear));
    EXPECT_TRUE(near(at(60, 30), {255, 255, 255}));
}

struct FillCase {
    const char* name;
    eng::FillMethod method;
    int origin;
    eng::Vec2 filled, empty;  // probe points, as fractions of the rectangle
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RenderUiFill : public RenderUi, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderUiFill, HalfFilledImageCoversHalfItsRect) {
    const FillCase& c = GetParam();
    const eng::Rect rect{16, 8, 96, 48};
    eng::Image& bar = panel(*canvas, "Bar", rect, Color::red());
    bar.type = eng::ImageType::Filled;
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.setFillAmount(0.5f);
    frame();
    auto probe = [&](eng::Vec2 f) {
        return at(static_cast<int>(rect.x + f.x * rect.width), static_cast<int>(rect.y + f.y * rect.height));
    };
    EXPECT_TRUE(near(probe(c.filled), {255, 0, 0}));
    EXPECT_TRUE(near(probe(c.empty), kClear));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderUiFill,
                         ::testing::Values(FillCase{"horizontal from the left", eng::FillMethod::Horizontal, 0,
                                                    {0.25f, 0.5f}, {0.75f, 0.5f}},
                                           FillCase{"vertical from the top", eng::FillMethod::Vertical, 1,
                                                    {0.5f, 0.75f}, {0.5f, 0.25f}},
                                           FillCase{"radial from the bottom, clockwise", eng::FillMethod::Radial360, 0,
                                                    {0.25f, 0.5f}, {0.75f, 0.5f}}));

TEST_F(RenderUi, TextInksOnlyItsRectAndGlyphsAddedLaterAppearToo) {
    const eng::Rect rect{8, 16, 112, 32};
    auto* text = scene.element(*canvas, "Label", rect).addComponent<eng::Text>();
    text->alignment = eng::TextAnchor::MiddleCenter;
    auto inked = [&](eng::Rect area) {
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x)
                if (!near(at(x, y), kClear, 8)) return true;
        return false;
    };
    const eng::Rect outsideBelow{0, 0, kWidth, rect.y - 1}, outsideAbove{0, rect.yMax() + 1, kWidth, kHeight - rect.yMax() - 1};
    // The second string's letters at an odd size are rasterised into the atlas only now, after the first
    // frame uploaded it: they show only if the grown atlas goes up again.
    for (const auto& [string, size] : {std::pair{"Metro 42", 20}, std::pair{"QJ&%", 23}}) {
        text->text = string;
        text->fontSize = size;
        frame();
        EXPECT_TRUE(inked(rect)) << string;
        EXPECT_FALSE(inked(outsideBelow)) << string;
        EXPECT_FALSE(inked(outsideAbove)) << string;
    }
}

TEST_F(RenderUi, DrawListWithAnIndexPastItsVerticesIsSkippedWithOneLogLine) {
    eng::UiDrawList bad;
    bad.addQuad({0, 0}, {kWidth, kHeight}, {0, 0, 1, 1}, {255, 0, 0, 255});
    bad.indices.back() = 99;
    eng::FrameData frame;
    frame.overlay = &bad;
    eng::LogCapture log;
    gl.device->render(frame);
    gl.device->render(frame);
    image = gl.image();
    EXPECT_TRUE(near(at(kWidth / 2, kHeight / 2), {0, 0, 0}));  // no camera: black, no UI
    EXPECT_EQ(log.countContaining("UI renderer"), 1);
    EXPECT_EQ(log.countContaining("GL error"), 0);
}

TEST(RenderUiRecording, TheRecordingBackendKeepsACopyOfTheFramesUiBatches) {
    test::UiScene scene{kWidth, kHeight};
    eng::RecordingDevice device(kWidth, kHeight);
    eng::RenderSystem system(scene.world, device);
    scene.world.addSystem(system);
    eng::GameObject& canvas = scene.canvas();
    scene.frame();
    EXPECT_EQ(device.lastFrame().overlay, nullptr);  // nothing connected: no UI

    system.setOverlay(&scene.ui.drawList());
    eng::GameObject& window = scene.image(canvas, "Window", {0, 0, 64, 64}).gameObject();
    window.addComponent<eng::Mask>();
    scene.image(window, "Inside", {0, 0, 8, 8});
    scene.frame();
    const eng::UiDrawList& live = scene.ui.drawList();
    const eng::UiDrawList* recorded = device.lastFrame().overlay;
    ASSERT_NE(recorded, nullptr);
    EXPECT_NE(recorded, &live);
    ASSERT_EQ(recorded->batches.size(), live.batches.size());
    ASSERT_EQ(live.batches.size(), 4u);  // the window, its mask push, the child, the pop
    for (size_t i = 0; i < live.batches.size(); ++i) {
        EXPECT_EQ(recorded->batches[i].stencil, live.batches[i].stencil);
        EXPECT_EQ(recorded->batches[i].indexCount, live.batches[i].indexCount);
    }
    EXPECT_EQ(recorded->vertices.size(), live.vertices.size());
    scene.world.removeSystem(system);
}

}  // namespace
