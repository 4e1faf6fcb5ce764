/*
 * Turns characters of a TrueType font into textured boxes for UI text. glyph() looks in the font's
 * own cache and, on a miss, measures the character, rasterises it and packs the bitmap into an
 * atlas that the fonts share. A font whose data could not be parsed has a null face_, and the
 * metrics then fall back to fixed proportions. Glyphs are kept for good, so each new size uses up
 * more of the atlas.
 */
#include "platform/ui/ui_font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/ui/ui_sprites.h"

namespace eng {
namespace {

constexpr int kAtlasSize = 1024;

// Glyph bitmaps packed in rows ("shelves") into one texture of the UI texture store.
class GlyphAtlas {
public:
    GlyphAtlas() {
        textureId_ = uiTextures().add("FontAtlas", kAtlasSize, kAtlasSize,
                                      std::vector<uint8_t>(size_t{kAtlasSize} * kAtlasSize * 4, 0));
    }
    uint32_t textureId() const { return textureId_; }

    // Copies a coverage bitmap (rows top to bottom) in as white pixels with that alpha; false when full.
    bool place(const std::vector<uint8_t>& coverage, int w, int h, Rect& uv) {
        // A blank pixel is kept beside each bitmap so that sampling at its edge does not pick up a
        // neighbour. With x_ at 1000, a width of 30 needs 1031 and starts a new shelf past the
        // tallest bitmap of this one.
        if (x_ + w + 1 > kAtlasSize) {
            x_ = 1;
            y_ += shelf_ + 1;
            shelf_ = 0;
        }
        if (y_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) {
            if (!reportedFull_) log::warning("The UI font atlas is full; further letters are not drawn");
            reportedFull_ = true;
            return false;
        }
        UiTexture& texture = *uiTextures().find(textureId_);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // Rows are flipped, since v runs upward: with y_ 1 and h 10, the top row goes to
                // 10 and the bottom row to 1.
                const size_t at = (static_cast<size_t>(y_ + h - 1 - row) * kAtlasSize + static_cast<size_t>(x_ + col)) * 4;
                texture.rgba[at] = texture.rgba[at + 1] = texture.rgba[at + 2] = 255;
                texture.rgba[at + 3] = coverage[static_cast<size_t>(row * w + col)];
            }
        ++texture.revision;
        constexpr float kInv = 1.0f / kAtlasSize;
        uv = {static_cast<float>(x_) * kInv, static_cast<float>(y_) * kInv, static_cast<float>(w) * kInv,
              static_cast<float>(h) * kInv};
        x_ += w + 1;
        shelf_ = std::max(shelf_, h);
        return true;
    }

private:
    uint32_t textureId_ = 0;
    int x_ = 1, y_ = 1, shelf_ = 0;
    bool reportedFull_ = false;
};

GlyphAtlas& atlas() {
    static GlyphAtlas a;
    return a;
}

// Placeholder proportions when no font could be read.
constexpr float kBoxAdvance = 0.6f, kBoxAscent = 0.8f, kBoxDescent = -0.2f;

}  // namespace

struct UiFont::Face {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Chosen so that ascent minus descent fills px: 1900 and -500 font units at 24 pixels give
    // 0.01, so 19 pixels above the baseline and 5 below.
    float scaleFor(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
};

UiFont::UiFont(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
    // Points into the member, as the parameter has been moved from. The face keeps this address,
    // so bytes_ must not change while face_ lives.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    auto face = std::make_unique<Face>();
    if (bytes_.empty() || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&face->info, data, 0)) {
        log::warning("Font \"" + name_ + "\" could not be read; text is drawn as boxes");
        return;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    face_ = std::move(face);
}

// Defined here because destroying face_ needs the complete Face type.
UiFont::~UiFont() = default;

float UiFont::ascent(float px) const { return face_ ? static_cast<float>(face_->ascent) * face_->scaleFor(px) : kBoxAscent * px; }

float UiFont::descent(float px) const {
    return face_ ? static_cast<float>(face_->descent) * face_->scaleFor(px) : kBoxDescent * px;
}

float UiFont::lineHeight(float px) const {
    if (!face_) return (kBoxAscent - kBoxDescent) * px;
    return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->scaleFor(px);
}

float UiFont::kerning(uint32_t left, uint32_t right, float px) const {
    if (!face_) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
           face_->scaleFor(px);
}

const Glyph& UiFont::glyph(uint32_t codepoint, int px) {
    // The character sits above 16 bits of size: 'A' at 20 pixels is 65 * 65536 + 20. Sizes must
    // stay below 65536 for keys to be distinct.
    const uint64_t key = (uint64_t{codepoint} << 16) | static_cast<uint16_t>(px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const auto size = static_cast<float>(px);
    if (!face_) {
        const Sprite& white = uiTextures().sprite("White");
        g.advance = kBoxAdvance * size;
        if (codepoint != ' ') g.box = {0.1f * size, 0, 0.4f * size, 0.7f * size};
        g.uv = white.uv;
        g.textureId = white.textureId;
        return glyphs_[key] = g;
    }
    const float scale = face_->scaleFor(size);
    const int cp = static_cast<int>(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, cp, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        std::vector<uint8_t> coverage(static_cast<size_t>(w * h));
        stbtt_MakeCodepointBitmap(&face_->info, coverage.data(), w, h, w, scale, scale, cp);
        // When there is no room the glyph keeps its advance but has an empty box. It is cached
        // like that, so the letter leaves a gap and is not tried again at this size.
        if (atlas().place(coverage, w, h, g.uv)) {
            // The bitmap box counts y downward, so its lower edge is -y1: y0 of -12 and y1 of 3
            // become a bottom of -3 and a height of 15.
            g.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h)};
            g.textureId = atlas().textureId();
        }
    }
    return glyphs_[key] = g;
}

UiFontSet uiFonts() {
    static UiFont regular("DejaVuSans", readAssetText("fonts/DejaVuSans.ttf").value_or(""));
    static UiFont bold("DejaVuSans-Bold", readAssetText("fonts/DejaVuSans-Bold.ttf").value_or(""));
    // Regular stands in for bold when only bold failed; when both failed, bold draws its own
    // boxes.
    return {regular, bold.valid() || !regular.valid() ? bold : regular};
}

}  // namespace eng
