/*
 * Places styled text in a box in three steps: runs are flattened to one item per code point, items
 * are split into line ranges, and each range gets its pen positions and alignment. Breaking and
 * placing measure with the same advance function, so a line is placed at the width it was broken
 * at. The glyphs of all lines share one array, into which each line points by first index and
 * count.
 */
#include "platform/ui/text_layout.h"

namespace eng {
namespace {

struct Item {
    uint32_t codepoint;
    bool bold;
    std::optional<Color> color;
};

// Both rely on the order of TextAnchor, three to a row: LowerCenter is 7, so its column is 7 % 3 =
// 1 and its row 7 / 3 = 2.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }
int row(TextAnchor a) { return static_cast<int>(a) / 3; }

class LineBreaker {
public:
    // Holds references to the items and settings, which must outlive the breaker.
    LineBreaker(const std::vector<Item>& items, UiFontSet fonts, const TextLayoutSettings& s)
        : items_(items), fonts_(fonts), s_(s) {}

    // Lines as ranges [first, last) of item indices, line breaks and the spaces a wrap ate left out.
    std::vector<std::pair<size_t, size_t>> split() {
        std::vector<std::pair<size_t, size_t>> lines;
        size_t start = 0;
        // Runs one step past the end to flush the last paragraph. Empty text therefore gives one
        // empty line, and a trailing line break adds an empty line.
        for (size_t i = 0; i <= items_.size(); ++i) {
            if (i == items_.size() || items_[i].codepoint == '\n') {
                wrapInto(start, i, lines);
                start = i + 1;
            }
        }
        return lines;
    }

    float advance(size_t index, size_t lineStart) const {
        const Item& item = items_[index];
        float a = font(item).glyph(item.codepoint, s_.pixelSize).advance;
        // Kerning applies between neighbours on one line that share a font, so a character's
        // advance depends on where its line starts.
        if (index > lineStart && items_[index - 1].bold == item.bold)
            a += font(item).kerning(items_[index - 1].codepoint, item.codepoint, static_cast<float>(s_.pixelSize));
        return a;
    }

private:
    UiFont& font(const Item& item) const { return item.bold ? fonts_.bold : fonts_.regular; }

    // One paragraph (no '\n' inside) cut into lines no wider than the box.
    void wrapInto(size_t first, size_t last, std::vector<std::pair<size_t, size_t>>& lines) const {
        size_t lineStart = first;
        size_t lastSpace = SIZE_MAX;
        float x = 0;
        for (size_t i = first; i < last; ++i) {
            const bool space = items_[i].codepoint == ' ';
            const float a = advance(i, lineStart);
            // Spaces may hang over the edge without causing a wrap. Requiring i > lineStart leaves
            // at least one character on a line; otherwise a box narrower than a glyph would loop
            // forever.
            if (s_.wrap && !space && i > lineStart && x + a > s_.box.width) {
                // With room for four equal characters, "aa bb" overflows at index 4: the line ends
                // at the space, index 2, and the next starts at 3. With no space the word is cut
                // before i.
                const size_t cut = lastSpace != SIZE_MAX ? lastSpace : i;
                lines.emplace_back(lineStart, cut);
                lineStart = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
                lastSpace = SIZE_MAX;
                x = 0;
                // Measured anew because the line's first character no longer has kerning with the
                // one before it.
                for (size_t j = lineStart; j < i; ++j) x += advance(j, lineStart);
                i -= 1;  // measure this character again on the new line
                continue;
            }
            if (space) lastSpace = i;
            x += a;
        }
        lines.emplace_back(lineStart, last);
    }

    const std::vector<Item>& items_;
    UiFontSet fonts_;
    const TextLayoutSettings& s_;
};

}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow, and -1 marks a byte that cannot
        // start a character. 0xC3 >> 5 is 6, so one byte follows.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = ok && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead is skipped, so a valid character right behind it
        // is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

TextLayout layoutText(const std::vector<TextRun>& runs, UiFontSet fonts, const TextLayoutSettings& settings) {
    std::vector<Item> items;
    for (const TextRun& run : runs)
        for (uint32_t cp : decodeUtf8(run.text)) items.push_back({cp, run.bold, run.color});

    LineBreaker breaker(items, fonts, settings);
    const auto ranges = breaker.split();
    const auto px = static_cast<float>(settings.pixelSize);
    const float lineHeight = fonts.regular.lineHeight(px) * settings.lineSpacing;
    const float total = lineHeight * static_cast<float>(ranges.size());
    const Rect& box = settings.box;
    const int r = row(settings.alignment);
    // With y up, this is the upper edge of the whole block of lines. Lower alignment builds up
    // from the box's bottom, so text that is too tall overflows at the top.
    const float top = r == 0 ? box.yMax() : r == 1 ? box.center().y + total * 0.5f : box.y + total;

    TextLayout layout;
    for (size_t l = 0; l < ranges.size(); ++l) {
        const auto [first, last] = ranges[l];
        TextLine line{layout.glyphs.size(), last - first, 0, top - fonts.regular.ascent(px) - lineHeight * static_cast<float>(l)};
        float x = 0;
        std::vector<float> pens;
        for (size_t i = first; i < last; ++i) {
            // Pens are first collected from 0, since the left edge depends on the finished width
            // for centred and right-aligned lines.
            pens.push_back(x);
            x += breaker.advance(i, first);
            if (items[i].codepoint != ' ') line.width = x;
        }
        const int c = column(settings.alignment);
        const float left = c == 0 ? box.x : c == 1 ? box.center().x - line.width * 0.5f : box.xMax() - line.width;
        for (size_t i = first; i < last; ++i)
            layout.glyphs.push_back({items[i].codepoint, items[i].bold, items[i].color, {left + pens[i - first], line.baseline}});
        layout.lines.push_back(line);
    }
    return layout;
}

}  // namespace eng
