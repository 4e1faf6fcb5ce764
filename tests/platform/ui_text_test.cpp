// UI text: rich-text parsing, line wrapping and alignment with the bundled font.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/files.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace {

// Checks the two steps that turn marked-up text into placed glyphs: parsing into runs of text with
// a bold flag and a colour, then laying those runs out in a box. The layout tests share a fixture
// that points the asset root at the source tree for the bundled font. They measure sample strings
// with that font and derive box widths and expected positions from the measurements, so no glyph
// widths are written down.
TEST(UiRichText, ParsesBoldAndColourRuns) {
    using eng::TextRun;
    const eng::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // The nested colour case needs the outer colour back once the inner tag closes. Rejected tags
    // do not split the text, so that whole line is a single run, and empty markup gives no runs at
    // all, not one empty run.
    const Case cases[] = {
        {"plain", {{"plain", false, {}}}},
        {"a <b>bold</b> word", {{"a ", false, {}}, {"bold", true, {}}, {" word", false, {}}}},
        {"<color=#FF0000>red <color=#00ff00>green</color> red</color>",
         {{"red ", false, red}, {"green", false, green}, {" red", false, red}}},
        {"<b><color=#00FF00>both</color></b>", {{"both", true, green}}},
        // Not our tags, a bad colour, a stray closing tag and an unclosed '<' stay as text.
        {"<i>x</i> <color=red>y</color> </b> 1 < 2", {{"<i>x</i> <color=red>y</color> </b> 1 < 2", false, {}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(eng::parseRichText(c.markup), c.runs);
    }
    EXPECT_EQ(eng::stripRichText("<b>Wanted</b> <color=#FF0000>level 3</color>"), "Wanted level 3");
}

class UiTextLayout : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion below: when SetUp fails fatally the test body is skipped but
        // TearDown still runs and restores this value.
        saved_ = eng::assetRoot();
        eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(fonts().regular.valid());
    }
    void TearDown() override { eng::setAssetRoot(saved_); }

    static eng::UiFontSet fonts() { return eng::uiFonts(); }

    // The box has its lower-left corner at (100, 200) and is 300 high, with y pointing up. The
    // text goes through the rich-text parser first, so callers may pass tags.
    static eng::TextLayout layout(const std::string& text, float width, eng::TextAnchor alignment, bool wrap = true) {
        eng::TextLayoutSettings s;
        s.pixelSize = 20;
        s.box = {100, 200, width, 300};
        s.alignment = alignment;
        s.wrap = wrap;
        return eng::layoutText(eng::parseRichText(text), fonts(), s);
    }

    // Wrapping is off, so the first line holds the whole string provided it has no line break. The
    // width includes kerning between its letters.
    static float widthOf(const std::string& text) {
        return layout(text, 10000, eng::TextAnchor::UpperLeft, false).lines.at(0).width;
    }

    // Rebuilds each line from its slice of the shared glyph array, so the comparison also checks
    // firstGlyph and glyphCount. Codepoints are cut down to a char, which limits the samples to
    // ASCII.
    static std::vector<std::string> lineTexts(const eng::TextLayout& l) {
        std::vector<std::string> out;
        for (const eng::TextLine& line : l.lines) {
            std::string s;
            for (size_t i = 0; i < line.glyphCount; ++i) s.push_back(static_cast<char>(l.glyphs[line.firstGlyph + i].codepoint));
            out.push_back(s);
        }
        return out;
    }

private:
    std::string saved_;
};

TEST_F(UiTextLayout, WrapsAtSpacesAndCutsWordsWiderThanTheBox) {
    const float twoWords = widthOf("aaa bbb");
    // One pixel more than two words need keeps them together. The space at which the line breaks
    // belongs to neither line.
    EXPECT_EQ(lineTexts(layout("aaa bbb ccc", twoWords + 1, eng::TextAnchor::UpperLeft)),
              (std::vector<std::string>{"aaa bbb", "ccc"}));
    EXPECT_EQ(lineTexts(layout("bbb aaa bbb", twoWords - 1, eng::TextAnchor::UpperLeft)),
              (std::vector<std::string>{"bbb", "aaa", "bbb"}));
    EXPECT_EQ(lineTexts(layout("one\ntwo", 10000, eng::TextAnchor::UpperLeft)), (std::vector<std::string>{"one", "two"}));
    // Three letters fit and a fourth does not, so eight letters without a space are cut into 3 + 3
    // + 2.
    const std::vector<std::string> cut = lineTexts(layout("mmmmmmmm", widthOf("mmm") + 1, eng::TextAnchor::UpperLeft));
    EXPECT_EQ(cut, (std::vector<std::string>{"mmm", "mmm", "mm"}));
    // Without wrapping a long line stays whole.
    EXPECT_EQ(layout("aaa bbb ccc", 10, eng::TextAnchor::UpperLeft, false).lines.size(), 1u);
}

TEST_F(UiTextLayout, AlignsLinesInTheBox) {
    const float width = widthOf("Wanted");
    const float lineHeight = fonts().regular.lineHeight(20);
    struct Case {
        eng::TextAnchor alignment;
        float left;      // of the line, box is x 100..500, y 200..500
        float baseline;  // of the first line
    };
    const float ascent = fonts().regular.ascent(20);
    // The baseline lies one ascent below the top of the two-line block. That top is 500 for the
    // upper alignment, 350 + lineHeight when centred on the middle of the box, and 200 + 2 *
    // lineHeight when the block rests on the bottom.
    const Case cases[] = {
        {eng::TextAnchor::UpperLeft, 100, 500 - ascent},
        {eng::TextAnchor::MiddleCenter, 300 - width / 2, 350 + lineHeight - ascent},
        {eng::TextAnchor::LowerRight, 500 - width, 200 + 2 * lineHeight - ascent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const eng::TextLayout l = layout("Wanted\nWanted", 400, c.alignment);
        ASSERT_EQ(l.lines.size(), 2u);
        EXPECT_NEAR(l.glyphs[0].pen.x, c.left, 1e-3f);
        EXPECT_NEAR(l.lines[0].baseline, c.baseline, 1e-3f);
        EXPECT_NEAR(l.lines[1].baseline, c.baseline - lineHeight, 1e-3f);
    }
}

TEST_F(UiTextLayout, KerningPullsPairsTogetherAndBoldIsWider) {
    // Letters measured separately have no neighbour to kern with, so the pair must come out
    // narrower than their sum.
    EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V"));
    EXPECT_GT(widthOf("<b>Wanted</b>"), widthOf("Wanted"));
}

}  // namespace
