#pragma once
// The headless trace: one JSON line per frame (format in docs/headless.md, "Trace"), written with
// JsonWriter so the same run gives the same bytes every time.
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "platform/app/trace_selection.h"

namespace eng {

class World;

class TraceWriter {
public:
    // False (with an error line) when the file cannot be created.
    bool open(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // Takes effect from the next line written.
    void setSelection(TraceSelection selection) { selection_ = std::move(selection); }
    void writeFrame(const World& world, std::string_view sceneName);

    // The line for the world as it is now, without the newline.
    std::string line(const World& world, std::string_view sceneName);

private:
    std::ofstream out_;
    TraceSelection selection_;
    std::set<std::string, std::less<>> reported_;  // unknown component types and fields, told once
};

}  // namespace eng
