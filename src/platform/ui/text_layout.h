#pragma once
// Lays rich text out in a box: greedy line wrapping at spaces (a word wider than the box is cut), forced
// breaks at '\n', kerning, and one of nine alignments. Everything is in screen pixels, y up.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_font.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextLayoutSettings {
    int pixelSize = 14;
    Rect box;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    bool bold = false;
    std::optional<Color> color;
    Vec2 pen;  // where the glyph's origin sits on its line's baseline
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0;  // trailing spaces not counted
    float baseline = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every character but line breaks, in reading order
    std::vector<TextLine> lines;
};

TextLayout layoutText(const std::vector<TextRun>& runs, UiFontSet fonts, const TextLayoutSettings& settings);

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace eng
