#pragma once
// Lines of text for the developer overlay (F1), for game code to show what it is doing while it runs:
//
//   eng::debugText("speed " + std::to_string(speed));
//
// The lines written during a frame are shown in that frame's overlay and then dropped. While the overlay
// is hidden, and in runs without a renderer, the call costs a flag test and nothing else.
#include <string_view>

namespace eng {

void debugText(std::string_view line);

}  // namespace eng
