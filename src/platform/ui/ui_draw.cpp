#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/ui_scene.h"

namespace eng {
namespace {

Color32 tinted(Color c, float alpha) {
    c.a *= alpha;
    return toRGBA8(c);
}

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
            draw(*g, e, UiStencilOp::Draw, contentRef_);
        }
        if (e.mask) {
            shape(e, UiStencilOp::PushMask, contentRef_);
            levels_.push_back({e.subtreeEnd, &e, contentRef_});
            contentRef_ = e.mask->inverted ? contentRef_ : contentRef_ + 1;
        }
    }

    // Pops the masks whose children end before element `index`.
    void closeMasks(size_t index) {
        while (!levels_.empty() && levels_.back().end <= index) {
            const MaskLevel level = levels_.back();
            levels_.pop_back();
            shape(*level.mask, UiStencilOp::PopMask, level.pushRef);
            contentRef_ = level.pushRef;
        }
    }

private:
    // A mask's stencil shape: its image's geometry, or its rectangle when it has none.
    void shape(const UiElement& e, UiStencilOp op, int ref) {
        if (const auto* image = e.object->getComponent<Image>(); image && image->enabled()) return draw(*image, e, op, ref);
        const Sprite& white = uiTextures().sprite("White");
        out_.setState(white.textureId, op, ref);
        out_.addQuad(e.screenRect.min(), e.screenRect.max(), white.uv, Color32{255, 255, 255, 255});
    }

    void draw(const Graphic& g, const UiElement& e, UiStencilOp op, int ref) {
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            const Sprite& sprite = uiTextures().sprite(image->sprite);
            out_.setState(sprite.textureId, op, ref);
            appendImageGeometry(*image, sprite, e.screenRect, tinted(g.color, e.alpha), e.pixelScale, out_);
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
            drawText(*text, e, op, ref);
        }
    }

    void drawText(const Text& text, const UiElement& e, UiStencilOp op, int ref) {
        TextLayoutSettings settings;
        settings.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * e.pixelScale)));
        settings.box = e.screenRect;
        settings.alignment = text.alignment;
        settings.wrap = text.wrap;
        settings.lineSpacing = text.lineSpacing;
        const auto runs = text.richText ? parseRichText(text.text) : std::vector<TextRun>{{text.text, false, {}}};
        const UiFontSet fonts = uiFonts();
        const TextLayout layout = layoutText(runs, fonts, settings);
        const size_t shown = text.visibleCharacters < 0 ? layout.glyphs.size()
                                                         : std::min(layout.glyphs.size(), static_cast<size_t>(text.visibleCharacters));
        const Vec2 d = text.effectDistance * e.pixelScale;
        const Color32 effect = tinted(text.effectColor, text.color.a * e.alpha);
        if (text.shadow) glyphs(layout, shown, fonts, settings.pixelSize, d, &effect, text, e, op, ref);
        if (text.outline)
            for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
                glyphs(layout, shown, fonts, settings.pixelSize, offset, &effect, text, e, op, ref);
        glyphs(layout, shown, fonts, settings.pixelSize, {}, nullptr, text, e, op, ref);
    }

    // The first `shown` letters moved by `offset`, in `color` or else their own colours.
    void glyphs(const TextLayout& layout, size_t shown, UiFontSet fonts, int px, Vec2 offset, const Color32* color,
                const Text& text, const UiElement& e, UiStencilOp op, int ref) {
        for (size_t i = 0; i < shown; ++i) {
            const PlacedGlyph& placed = layout.glyphs[i];
            const Glyph& glyph = (placed.bold ? fonts.bold : fonts.regular).glyph(placed.codepoint, px);
            if (glyph.box.width <= 0 || glyph.box.height <= 0) continue;
            Color own = placed.color.value_or(text.color);
            if (placed.color) own.a *= text.color.a;
            const Vec2 lo = placed.pen + glyph.box.min() + offset;
            out_.setState(glyph.textureId, op, ref);
            out_.addQuad(lo, lo + Vec2{glyph.box.width, glyph.box.height}, glyph.uv, color ? *color : tinted(own, e.alpha));
        }
    }

    UiDrawList& out_;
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
    builder.closeMasks(scene.elements.size());
}

}  // namespace eng
