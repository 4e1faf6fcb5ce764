// What the UI draws: filled image geometry, the stencil markers of masks, and fill clamping.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image_geometry.h"
#include "ui_test_scene.h"

namespace {

float triangleArea(const eng::UiDrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const eng::Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                        c = list.vertices[list.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct FillCase {
    const char* name;
    eng::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    eng::Rect region;  // every vertex lies in it (the rectangle is (0, 0) 100 x 50)
    float area;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class UiFilledImage : public testing::TestWithParam<FillCase> {};

TEST_P(UiFilledImage, CoversTheFilledPartOnly) {
    const FillCase& c = GetParam();
    eng::Image image;
    image.type = eng::ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.setFillAmount(c.amount);
    const eng::Sprite sprite{"Test", 1, {0, 0, 1, 1}, {100, 50}, {}};
    eng::UiDrawList list;
    appendImageGeometry(image, sprite, {0, 0, 100, 50}, {255, 255, 255, 255}, 1, list);

    EXPECT_NEAR(triangleArea(list), c.area, 1e-2f);
    for (const eng::UiVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, c.region.x - 1e-3f);
        EXPECT_LE(v.position.x, c.region.xMax() + 1e-3f);
        EXPECT_GE(v.position.y, c.region.y - 1e-3f);
        EXPECT_LE(v.position.y, c.region.yMax() + 1e-3f);
        // The sprite is the whole texture, so uv follows position.
        EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4f);
        EXPECT_NEAR(v.uv.y, v.position.y / 50, 1e-4f);
    }
}

using eng::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Cases, UiFilledImage,
    testing::Values(FillCase{"horizontal from the left", FillMethod::Horizontal, 0, true, 0.5f, {0, 0, 50, 50}, 2500},
                    FillCase{"horizontal from the right", FillMethod::Horizontal, 1, true, 0.5f, {50, 0, 50, 50}, 2500},
                    FillCase{"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0, 25, 100, 25}, 2500},
                    FillCase{"radial from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.5f, {0, 0, 50, 50}, 2500},
                    FillCase{"radial from the bottom, anticlockwise", FillMethod::Radial360, 0, false, 0.5f, {50, 0, 50, 50}, 2500},
                    FillCase{"radial from the top, a quarter clockwise", FillMethod::Radial360, 2, true, 0.25f, {50, 25, 50, 25}, 1250},
                    FillCase{"radial, an eighth from the right anticlockwise", FillMethod::Radial360, 1, false, 0.125f,
                             {50, 25, 50, 25}, 625},
                    FillCase{"radial, nothing", FillMethod::Radial360, 0, true, 0, {0, 0, 0, 0}, 0}));

TEST(UiImage, FillAmountIsClamped) {
    eng::Image image;
    image.setFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST(UiDrawList, MasksWrapTheirChildrenInStencilPushAndPop) {
    test::UiScene scene;
    eng::GameObject& canvas = scene.canvas();
    eng::Image& window = scene.image(canvas, "Window", {100, 100, 200, 200});
    window.gameObject().addComponent<eng::Mask>();
    scene.image(window.gameObject(), "Inside", {0, 0, 50, 50});
    eng::Image& cutOut = scene.image(canvas, "CutOut", {400, 100, 100, 100});
    cutOut.gameObject().addComponent<eng::Mask>()->inverted = true;
    cutOut.gameObject().getComponent<eng::Mask>()->showMaskGraphic = false;
    scene.image(cutOut.gameObject(), "AroundHole", {-50, -50, 200, 200});
    scene.image(canvas, "After", {0, 0, 10, 10});
    scene.frame();

    using Op = eng::UiStencilOp;
    struct Expected {
        Op op;
        int ref;
    };
    // Same-state neighbours merge, so the mask's own graphic and the later image share batches with
    // nothing else here: every state change is one batch.
    const Expected expected[] = {
        {Op::Draw, 0},      // Window's own image
        {Op::PushMask, 0},  // Window's shape
        {Op::Draw, 1},      // Inside, only within the window
        {Op::PopMask, 0},
        {Op::PushMask, 0},  // CutOut's shape (its graphic hidden)
        {Op::Draw, 0},      // AroundHole: where the stencil is still 0, outside the hole
        {Op::PopMask, 0},
        {Op::Draw, 0},      // After
    };
    const auto& batches = scene.ui.drawList().batches;
    ASSERT_EQ(batches.size(), std::size(expected));
    for (size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].stencil, expected[i].op);
        EXPECT_EQ(batches[i].stencilRef, expected[i].ref);
        EXPECT_EQ(batches[i].indexCount, 6u);
    }
    // Pixels: the mask shape is the window's rectangle, pushed and popped alike.
    const eng::UiVertex& pushCorner = scene.ui.drawList().vertices[scene.ui.drawList().indices[batches[1].firstIndex]];
    EXPECT_EQ(pushCorner.position, (eng::Vec2{100, 100}));
}

}  // namespace

namespace {

TEST(UiDrawList, TextDrawsGlyphQuadsWithItsEffectsAndOnlyTheVisibleLetters) {
    test::UiScene scene;
    eng::GameObject& o = scene.element(scene.canvas(), "Score", {0, 0, 400, 100});
    auto* text = o.addComponent<eng::Text>();
    text->text = "<b>12</b> 3";  // three letters with ink, one space
    text->fontSize = 30;
    auto quads = [&] {
        scene.frame();
        size_t n = 0;
        for (const eng::UiBatch& b : scene.ui.drawList().batches) n += b.indexCount / 6;
        return n;
    };
    EXPECT_EQ(quads(), 3u);
    text->outline = true;
    text->shadow = true;
    EXPECT_EQ(quads(), 3u * 6);  // shadow, four outline copies, the letters
    text->visibleCharacters = 1;
    EXPECT_EQ(quads(), 6u);
    // The letters come from the font atlas, laid out inside the element.
    const auto& list = scene.ui.drawList();
    const eng::UiTexture* atlas = eng::uiTextures().find(list.batches.back().textureId);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "FontAtlas");
    for (const eng::UiVertex& v : list.vertices) EXPECT_TRUE((eng::Rect{-2, -2, 404, 104}.contains(v.position)));
}

}  // namespace
