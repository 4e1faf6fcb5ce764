#pragma once
// The small rich-text markup UI texts understand: <b>...</b> and <color=#RRGGBB>...</color> (or
// #RRGGBBAA), nested freely. Anything else that looks like a tag is ordinary text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace eng {

struct TextRun {
    std::string text;  // UTF-8
    bool bold = false;
    std::optional<Color> color;  // none: the text's own colour
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> parseRichText(std::string_view markup);
// The text without its tags.
std::string stripRichText(std::string_view markup);

}  // namespace eng
