#pragma once
// What the overlay collects between its frames, from game code (debug text) and from the window (typed
// characters for the inspector's text fields). Engine-internal: game code uses debug_text.h.
#include <string>
#include <string_view>
#include <vector>

namespace eng::debug {

struct OverlayFeed {
    bool collecting = false;  // true while an overlay is shown
    std::vector<std::string> lines;
    std::string typed;  // UTF-8 text typed since the overlay's last frame
};

OverlayFeed& overlayFeed();
// The window backend hands over text input here; dropped while no overlay is shown.
void addTypedText(std::string_view utf8);

}  // namespace eng::debug
