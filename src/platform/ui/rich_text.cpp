/*
 * Parses markup in one pass into runs of equal style. Tags change the current style, and each
 * ordinary character joins the last run if the style still matches, or else starts a new one.
 * Stripping goes through the same parser, so both agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

namespace eng {
namespace {

// A depth and a stack let a closing tag return to the enclosing style: after two opening b tags
// and one closing tag, text is still bold. As the two are separate, bold and colour tags may also
// overlap without nesting.
struct Style {
    int boldDepth = 0;
    std::vector<Color> colors;
};

// Applies the tag at the start of `rest` and gives its length, or 0 when it is no tag of ours.
size_t applyTag(std::string_view rest, Style& style) {
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) return 0;
    const std::string_view tag = rest.substr(1, close - 1);
    if (tag == "b") {
        ++style.boldDepth;
    } else if (tag == "/b") {
        // Returning 0 leaves the style untouched, so an unmatched closing tag is kept as text.
        if (style.boldDepth == 0) return 0;
        --style.boldDepth;
    } else if (tag.starts_with("color=")) {
        const std::optional<Color> c = Color::fromHex(tag.substr(6));
        if (!c) return 0;
        style.colors.push_back(*c);
    } else if (tag == "/color") {
        if (style.colors.empty()) return 0;
        style.colors.pop_back();
    } else {
        return 0;
    }
    return close + 1;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view markup) {
    std::vector<TextRun> runs;
    Style style;
    // Called just when a character is ready to be added, so a pair of tags with nothing between
    // them makes no run.
    auto current = [&]() -> TextRun& {
        TextRun wanted{{}, style.boldDepth > 0, style.colors.empty() ? std::nullopt : std::optional(style.colors.back())};
        if (runs.empty() || runs.back().bold != wanted.bold || runs.back().color != wanted.color) {
            if (!runs.empty() && runs.back().text.empty()) runs.pop_back();
            runs.push_back(std::move(wanted));
        }
        return runs.back();
    };
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            if (const size_t length = applyTag(markup.substr(i), style)) {
                i += length;
                continue;
            }
        }
        current().text.push_back(markup[i++]);
    }
    if (!runs.empty() && runs.back().text.empty()) runs.pop_back();
    return runs;
}

std::string stripRichText(std::string_view markup) {
    std::string plain;
    for (const TextRun& run : parseRichText(markup)) plain += run.text;
    return plain;
}

}  // namespace eng
