#pragma once
// Scripted input for headless runs: JSON lines, one event per line, each with the frame it happens in
// (format in docs/headless.md, "Script").
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/app/trace_selection.h"
#include "platform/input/input_state.h"

namespace eng {

class TraceWriter;

struct TapAction {
    std::string objectName;
};
struct TraceAction {
    TraceSelection selection;
};

struct ScriptEvent {
    int frame = 1;  // frames count from 1, as Time::frameCount does
    int line = 0;   // in the script file, for messages
    std::variant<InputEvent, TapAction, TraceAction> action;
};

// Malformed lines log one error line naming the line number and are left out. Events come back
// ordered by frame; events of one frame keep the order of the file.
std::vector<ScriptEvent> parseScript(std::string_view text, std::string_view sourceName);

// Hands each frame's events over just before the frame runs.
class ScriptReplay {
public:
    explicit ScriptReplay(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    // Queues the input events of `frame`, taps UI objects and switches the trace fields (when a
    // trace is written).
    void feed(int frame, InputState& input, TraceWriter* trace);

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace eng
