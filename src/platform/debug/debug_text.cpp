/*
 * Holds the one feed shared by debug text and typed characters; both writers drop their input
 * unless collecting is set.
 */
#include "platform/debug/debug_text.h"

#include "platform/debug/debug_lines.h"

namespace eng {
namespace debug {

OverlayFeed& overlayFeed() {
    static OverlayFeed feed;
    return feed;
}

void addTypedText(std::string_view utf8) {
    if (overlayFeed().collecting) overlayFeed().typed.append(utf8);
}

}  // namespace debug

void debugText(std::string_view line) {
    debug::OverlayFeed& feed = debug::overlayFeed();
    if (feed.collecting) feed.lines.emplace_back(line);
}

}  // namespace eng
