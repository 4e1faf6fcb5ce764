/*
 * Turns the laid-out elements into one list of triangles, in array order, so later elements land
 * on top. Before each element the masks whose subtrees have ended are closed; then its graphics
 * are drawn, and last its own mask is opened for the elements that follow. Nesting is tracked by
 * contentRef_, the stencil value that content draws at, which starts at 0 and is put back as masks
 * close.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/outline.h"
#include "platform/ui/ui_scene.h"

namespace eng {
namespace {

Color32 tinted(Color c, float alpha) {
    c.a *= alpha;
    return toRGBA8(c);
}

// A mask that is still open. Levels are stacked outermost first; parents come before children in
// the list, so an inner mask ends before its outer one or together with it.
struct MaskLevel {
    size_t end;             // first element outside the mask's children
    const UiElement* mask;  // whose shape is pushed
    int pushRef;            // stencil value the push started from
};

class DrawBuilder {
public:
    explicit DrawBuilder(UiDrawList& out) : out_(out) {}

    void element(const UiElement& e) {
        std::vector<Graphic*> graphics;
        e.object->getComponents(graphics);
        for (const Graphic* g : graphics) {
            if (!g->enabled()) continue;
            if (e.mask && !e.mask->showMaskGraphic) continue;
            drawGraphic(*g, e);
        }
        // Pushed after the element's own graphics, so the outer masks limit these but their own
        // shape does not. With showMaskGraphic off the shape is still pushed.
        if (e.mask) {
            shape(e, UiStencilOp::PushMask, contentRef_);
            levels_.push_back({e.subtreeEnd, &e, contentRef_});
            // The push raises the stencil inside the shape, say from 0 to 1. Children of a plain
            // mask then draw at 1, inside it; those of an inverted one stay at 0 and show outside
            // it.
            contentRef_ = e.mask->inverted ? contentRef_ : contentRef_ + 1;
        }
    }

    // Pops the masks whose children end before element `index`.
    void closeMasks(size_t index) {
        // A loop, since several masks can end at one index: with plain masks at elements 2 and 3
        // both ending at 5, index 5 pops the inner one, taking 2 back to 1, then the outer, 1 back
        // to 0.
        while (!levels_.empty() && levels_.back().end <= index) {
            const MaskLevel level = levels_.back();
            levels_.pop_back();
            shape(*level.mask, UiStencilOp::PopMask, level.pushRef);
            contentRef_ = level.pushRef;
        }
    }

private:
    // A graphic where the masks around it let it show (or as it overrides them), with its object's outline.
    void drawGraphic(const Graphic& g, const UiElement& e) {
        out_.setStencilCompare(g.stencilCompare);
        if (const Outline* outline = enabledOutline(*e.object)) {
            shape_.clear();
            // clear() puts the comparison back to Equal, so without this the batches collected
            // here would lose the graphic's override.
            shape_.setStencilCompare(g.stencilCompare);
            draw(g, e, UiStencilOp::Draw, contentRef_, shape_);
            appendOutlined(shape_, outline->effectColor, outline->effectDistance * e.pixelScale, out_);
        } else {
            draw(g, e, UiStencilOp::Draw, contentRef_, out_);
        }
    }

    static const Outline* enabledOutline(const GameObject& object) {
        const auto* outline = object.getComponent<Outline>();
        return outline && outline->enabled() ? outline : nullptr;
    }

    // A mask's stencil shape: its image's geometry, or its rectangle when it has none.
    void shape(const UiElement& e, UiStencilOp op, int ref) {
        if (const auto* image = e.object->getComponent<Image>(); image && image->enabled())
            return draw(*image, e, op, ref, out_);
        const Sprite& white = uiTextures().sprite("White");
        out_.setState(white.textureId, op, ref);
        out_.addQuad(e.screenRect.min(), e.screenRect.max(), white.uv, Color32{255, 255, 255, 255});
    }

    static void draw(const Graphic& g, const UiElement& e, UiStencilOp op, int ref, UiDrawList& out) {
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            const Sprite& sprite = uiTextures().sprite(image->sprite);
            out.setState(sprite.textureId, op, ref);
            appendImageGeometry(*image, sprite, e.screenRect, tinted(g.color, e.alpha), e.pixelScale, out);
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
            drawText(*text, e, op, ref, out);
        } else {
            g.addShapes({out, e.screenRect, e.alpha, e.pixelScale, op, ref});
        }
    }

    static void drawText(const Text& text, const UiElement& e, UiStencilOp op, int ref, UiDrawList& out) {
        TextLayoutSettings settings;
        // Whole pixels, because glyphs are rasterised and cached per whole size: 14 at scale 1.5
        // gives 21. The floor of 1 covers elements scaled down to nothing.
        settings.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * e.pixelScale)));
        settings.box = e.screenRect;
        settings.alignment = text.alignment;
        settings.wrap = text.wrap;
        settings.lineSpacing = text.lineSpacing;
        const auto runs = text.richText ? parseRichText(text.text) : std::vector<TextRun>{{text.text, false, {}}};
        const UiFontSet fonts = uiFonts();
        const TextLayout layout = layoutText(runs, fonts, settings);
        // Cut after the full text is laid out, so letters keep their places and line breaks while
        // the count grows. A negative count shows everything.
        const size_t shown = text.visibleCharacters < 0 ? layout.glyphs.size()
                                                         : std::min(layout.glyphs.size(), static_cast<size_t>(text.visibleCharacters));
        const Vec2 d = text.effectDistance * e.pixelScale;
        // The effect fades with both the text and the element: three alphas of 0.5 give 0.125.
        const Color32 effect = tinted(text.effectColor, text.color.a * e.alpha);
        // Shadow, then outline, then letters, because later triangles cover earlier ones.
        if (text.shadow) glyphs(layout, shown, fonts, settings.pixelSize, d, &effect, text, e, op, ref, out);
        if (text.outline)
            for (Vec2 offset : outlineOffsets(d))
                glyphs(layout, shown, fonts, settings.pixelSize, offset, &effect, text, e, op, ref, out);
        glyphs(layout, shown, fonts, settings.pixelSize, {}, nullptr, text, e, op, ref, out);
    }

    // The first `shown` letters moved by `offset`, in `color` or else their own colours.
    static void glyphs(const TextLayout& layout, size_t shown, UiFontSet fonts, int px, Vec2 offset,
                       const Color32* color, const Text& text, const UiElement& e, UiStencilOp op, int ref,
                       UiDrawList& out) {
        for (size_t i = 0; i < shown; ++i) {
            const PlacedGlyph& placed = layout.glyphs[i];
            const Glyph& glyph = (placed.bold ? fonts.bold : fonts.regular).glyph(placed.codepoint, px);
            if (glyph.box.width <= 0 || glyph.box.height <= 0) continue;
            Color own = placed.color.value_or(text.color);
            // A letter's own colour replaces the text's but still takes its alpha, so fading the
            // text fades coloured letters too.
            if (placed.color) own.a *= text.color.a;
            const Vec2 lo = placed.pen + glyph.box.min() + offset;
            out.setState(glyph.textureId, op, ref);
            out.addQuad(lo, lo + Vec2{glyph.box.width, glyph.box.height}, glyph.uv, color ? *color : tinted(own, e.alpha));
        }
    }

    UiDrawList& out_;
    UiDrawList shape_;  // one outlined graphic's own triangles, before they are copied out
    std::vector<MaskLevel> levels_;
    int contentRef_ = 0;
};

}  // namespace

void buildUiDrawList(const UiScene& scene, UiDrawList& out) {
    out.clear();
    DrawBuilder builder(out);
    for (size_t i = 0; i < scene.elements.size(); ++i) {
        builder.closeMasks(i);
        builder.element(scene.elements[i]);
    }
    // Masks whose subtree runs to the end of the list meet no later element that would close them.
    builder.closeMasks(scene.elements.size());
}

}  // namespace eng
