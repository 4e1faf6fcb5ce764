// Effects on any graphic: an outline drawn behind it, switched at run time, and a stencil comparison that
// lets one graphic ignore or invert the masks around it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/outline.h"
#include "platform/ui/raw_image.h"
#include "ui_test_scene.h"

namespace {

using eng::Vec2;

// The list's vertices in drawing order, one per index.
std::vector<eng::UiVertex> triangleVertices(const eng::UiDrawList& list) {
    // Expanding the indices lets two lists be compared corner by corner, whichever way their
    // triangles share vertices.
    std::vector<eng::UiVertex> out;
    for (uint32_t index : list.indices) out.push_back(list.vertices[index]);
    return out;
}

// The function adds one kind of graphic to the given object and returns it as the base type, so a
// single test body can set its colour and outline it.
struct OutlineCase {
    const char* name;
    std::function<eng::Graphic&(eng::GameObject&)> add;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class UiOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(UiOutline, DrawsFourOffsetCopiesInTheEffectColourBehindTheGraphicWhileEnabled) {
    test::UiScene scene;
    eng::GameObject& canvas = scene.canvas();
    auto* scaler = canvas.addComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;  // the distance is in canvas units: twice as many pixels
    eng::GameObject& subject = scene.element(canvas, "Subject", {50, 50, 100, 30});
    GetParam().add(subject).color = {1, 1, 1, 0.5f};
    auto* outline = subject.addComponent<eng::Outline>();
    outline->effectColor = {1, 0, 0, 0.8f};
    outline->effectDistance = {3, -2};
    // The first frame is drawn with the outline present but disabled, which gives the plain
    // geometry that the later frames are compared with.
    outline->setEnabled(false);
    scene.frame();
    const std::vector<eng::UiVertex> plain = triangleVertices(scene.ui.drawList());
    const size_t rawTextures = scene.ui.drawList().rawTextures.size();
    ASSERT_FALSE(plain.empty());

    outline->setEnabled(true);
    scene.frame();
    const std::vector<eng::UiVertex> outlined = triangleVertices(scene.ui.drawList());
    // Four copies and the graphic itself make five times the corners.
    ASSERT_EQ(outlined.size(), plain.size() * 5);
    // The copies must reuse the graphic's texture entry and not add one each.
    EXPECT_EQ(scene.ui.drawList().rawTextures.size(), rawTextures);
    // The distance (3, -2) times the scale factor 2 is (6, -4); the other three offsets flip the
    // sign of x, of y and of both.
    const Vec2 offsets[] = {{6, -4}, {-6, -4}, {6, 4}, {-6, 4}};
    for (size_t copy = 0; copy < 4; ++copy) {
        for (size_t i = 0; i < plain.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "copy " << copy << ", vertex " << i);
            // Copies are stored one after another, so corner i of a copy lies i places after copy
            // * plain.size(). Being first in the list puts them behind the graphic.
            const eng::UiVertex& v = outlined[copy * plain.size() + i];
            EXPECT_EQ(v.position, plain[i].position + offsets[copy]);
            EXPECT_EQ(v.uv, plain[i].uv);
            EXPECT_EQ(v.color.r, 255);
            EXPECT_EQ(v.color.g, 0);
            // The effect's alpha of 0.8 is 204 in bytes, and with a graphic at half alpha about
            // 102 is left. One step of difference is allowed for rounding.
            EXPECT_NEAR(v.color.a, 204 * plain[i].color.a / 255, 1);  // its alpha times the graphic's
        }
    }
    // The fifth block is the graphic itself, which must keep its place and colour under the
    // effect.
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(outlined[4 * plain.size() + i].position, plain[i].position);
        EXPECT_EQ(outlined[4 * plain.size() + i].color, plain[i].color);
    }

    // Switching the effect off again must bring back the plain index count, with no copies left
    // from the frame before.
    outline->setEnabled(false);
    scene.frame();
    EXPECT_EQ(scene.ui.drawList().indices.size(), plain.size());
}

// The three kinds build their geometry differently: a sliced sprite, a texture of its own and
// glyphs. The effect has to work on each without knowing which it is.
INSTANTIATE_TEST_SUITE_P(
    Graphics, UiOutline,
    testing::Values(OutlineCase{"a sliced sprite image",
                                [](eng::GameObject& o) -> eng::Graphic& {
                                    auto* image = o.addComponent<eng::Image>();
                                    image->sprite = "RoundedPanel";
                                    image->type = eng::ImageType::Sliced;
                                    return *image;
                                }},
                    OutlineCase{"a raw image of a texture",
                                [](eng::GameObject& o) -> eng::Graphic& {
                                    auto* raw = o.addComponent<eng::RawImage>();
                                    raw->texture = eng::makeSolidTexture({0, 255, 0, 255});
                                    return *raw;
                                }},
                    OutlineCase{"a text", [](eng::GameObject& o) -> eng::Graphic& {
                                    auto* text = o.addComponent<eng::Text>();
                                    text->text = "Ab";
                                    return *text;
                                }}));

TEST(UiStencilCompare, AGraphicsOverrideReachesAllItsBatchesOutlineIncludedAndNothingElse) {
    test::UiScene scene;
    eng::GameObject& canvas = scene.canvas();
    eng::Image& window = scene.image(canvas, "Window", {100, 100, 200, 200});
    window.gameObject().addComponent<eng::Mask>();
    // Wider than the window's 200, so part of the child lies outside the mask that its comparison
    // inverts.
    eng::Image& child = scene.image(window.gameObject(), "Child", {0, 0, 300, 50});
    child.stencilCompare = eng::UiStencilCompare::NotEqual;
    child.gameObject().addComponent<eng::Outline>();
    scene.image(window.gameObject(), "Sibling", {0, 0, 50, 50});
    scene.frame();

    using Op = eng::UiStencilOp;
    using Compare = eng::UiStencilCompare;
    struct Expected {
        Op op;
        Compare compare;
        uint32_t indices;
    };
    // A quad has 6 indices, so the child's four outline copies and its own quad make 30 in one
    // batch. The sibling cannot join that batch because its comparison differs.
    const Expected expected[] = {
        {Op::Draw, Compare::Equal, 6},        // the window's image
        {Op::PushMask, Compare::Equal, 6},    // its shape
        {Op::Draw, Compare::NotEqual, 30},    // the child: four outline copies and itself
        {Op::Draw, Compare::Equal, 6},        // its sibling keeps to the mask
        {Op::PopMask, Compare::Equal, 6},
    };
    const auto& batches = scene.ui.drawList().batches;
    // Stops the test on a different count, since the loop uses the same index for both lists.
    ASSERT_EQ(batches.size(), std::size(expected));
    for (size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].stencil, expected[i].op);
        EXPECT_EQ(batches[i].compare, expected[i].compare);
        // Batches 2 and 3 lie between the push and the pop, so they compare against level 1. The
        // override changes the comparison and leaves this reference value alone.
        EXPECT_EQ(batches[i].stencilRef, i == 2 || i == 3 ? 1 : 0);
        EXPECT_EQ(batches[i].indexCount, expected[i].indices);
    }
}

}  // namespace
