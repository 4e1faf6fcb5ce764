/*
 * Turns JSON lines into a frame-ordered event list and replays it into a running game. parseScript
 * splits the text and passes each line to parseLine, which checks the frame, finds the single verb
 * in kVerbs and lets that verb's builder check its value. A builder returns a Built holding either
 * an action or a problem, and a problem costs only its own line. ScriptReplay then walks the
 * sorted list with a cursor that only moves forward, so feed expects frame numbers that do not go
 * back.
 */
#include "platform/app/script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/app/trace_writer.h"
#include "platform/core/log.h"

namespace eng {
namespace {

using Json = nlohmann::json;
using Action = decltype(ScriptEvent::action);
// What one line's event reads as, or why it does not.
struct Built {
    // Empty means the line was refused, and problem then says why.
    std::optional<Action> action;
    std::string problem;
};

Built fail(std::string problem) { return {std::nullopt, std::move(problem)}; }
Built ok(Action action) { return {std::move(action), {}}; }

std::optional<std::string> nonEmptyText(const Json& v) {
    if (!v.is_string() || v.get<std::string>().empty()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<int64_t> wholeNumber(const Json& v, int64_t min, int64_t max) {
    // A number written with a decimal point, such as 3.0, is stored by the JSON library as
    // floating point and is refused here even though it is whole.
    if (!v.is_number_integer()) return std::nullopt;
    const int64_t n = v.get<int64_t>();
    if (n < min || n > max) return std::nullopt;
    return n;
}

// [x, y] in pixels.
std::optional<Vec2> pixels(const Json& v) {
    // The size is checked before the elements are touched, because indexing past the end of a
    // const JSON array is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const Vec2 p{v[0].get<float>(), v[1].get<float>()};
    // Tested after the conversion: 1e300 is finite as a JSON double but does not fit a float.
    if (!isFinite(p)) return std::nullopt;
    return p;
}

Built key(const Json& v, bool pressed) {
    // A value that is not text becomes KeyCode::None as well, so the one check below covers both
    // cases.
    const KeyCode code = v.is_string() ? keyCodeFromName(v.get<std::string>()) : KeyCode::None;
    if (code == KeyCode::None) return fail("unknown key " + v.dump());
    return ok(InputEvent{KeyEvent{code, pressed}});
}

Built button(const Json& v, bool pressed) {
    auto name = nonEmptyText(v);
    if (!name) return fail("a button needs its name as text");
    return ok(InputEvent{ButtonEvent{*name, pressed}});
}

// Mouse buttons travel as key events. The range check comes first, so mouseButtonKey is only asked
// about numbers below kMouseButtonCount.
Built mouseButton(const Json& v, bool pressed) {
    auto b = wholeNumber(v, 0, kMouseButtonCount - 1);
    if (!b) return fail("a mouse button is 0 (left), 1 (right) or 2 (middle)");
    return ok(InputEvent{KeyEvent{mouseButtonKey(static_cast<int>(*b)), pressed}});
}

// Shared by the four touch verbs, which differ only in the action. An end or a cancel needs a
// position just as a begin does.
Built touch(const Json& v, const Json& line, TouchAction action) {
    auto id = wholeNumber(v, 0, INT32_MAX);
    if (!id) return fail("a touch id is a whole number of 0 or more");
    // contains has to come first, since operator[] on a const object must not be used with a
    // missing key.
    auto p = line.contains("position") ? pixels(line["position"]) : std::nullopt;
    if (!p) return fail("a touch needs \"position\": [x, y] in pixels");
    return ok(InputEvent{TouchEvent{0, *id, action, *p}});
}

// Scripts play one gamepad, pad 0.
Built gamepadButton(const Json& v, bool pressed) {
    const auto b = v.is_string() ? gamepadButtonFromName(v.get<std::string>()) : std::nullopt;
    if (!b) return fail("unknown gamepad button " + v.dump());
    return ok(InputEvent{GamepadButtonEvent{0, *b, pressed}});
}

// Has the signature of Verb::build, so the table points to it directly. The verb's own value names
// the axis, and the deflection comes from the separate "value" member.
Built gamepadAxis(const Json& v, const Json& line) {
    const auto axis = v.is_string() ? gamepadAxisFromName(v.get<std::string>()) : std::nullopt;
    auto value = line.find("value");
    if (!axis) return fail("unknown gamepad axis " + v.dump());
    if (value == line.end() || !value->is_number() || !std::isfinite(value->get<double>()))
        return fail("a gamepad axis needs a number \"value\"");
    return ok(InputEvent{GamepadAxisEvent{0, *axis, value->get<float>()}});
}

// One row of the script vocabulary. The builders capture nothing, so they convert to plain
// function pointers and the table can be constexpr.
struct Verb {
    std::string_view name;
    // This only permits the member; the builder is what insists on it being there.
    std::string_view extra;  // the one other member the verb takes, if any
    Built (*build)(const Json& value, const Json& line);
};

// The count must match the rows: a larger one leaves rows with an empty name and a null build
// function, and a smaller one does not compile.
constexpr std::array<Verb, 19> kVerbs = {{
    {"keyDown", "", [](const Json& v, const Json&) { return key(v, true); }},
    {"keyUp", "", [](const Json& v, const Json&) { return key(v, false); }},
    {"buttonDown", "", [](const Json& v, const Json&) { return button(v, true); }},
    {"buttonUp", "", [](const Json& v, const Json&) { return button(v, false); }},
    {"axis", "value", [](const Json& v, const Json& line) {
         auto name = nonEmptyText(v);
         auto value = line.find("value");
         if (!name) return fail("an axis needs its name as text");
         if (value == line.end() || !value->is_number() || !std::isfinite(value->get<double>()))
             return fail("an axis needs a number \"value\"");
         return ok(InputEvent{AxisEvent{*name, value->get<float>()}});
     }},
    {"mouseMove", "", [](const Json& v, const Json&) {
         auto p = pixels(v);
         if (!p) return fail("mouseMove needs [x, y] in pixels");
         return ok(InputEvent{MouseMoveEvent{*p, std::nullopt}});
     }},
    {"mouseDown", "", [](const Json& v, const Json&) { return mouseButton(v, true); }},
    {"mouseUp", "", [](const Json& v, const Json&) { return mouseButton(v, false); }},
    {"scroll", "", [](const Json& v, const Json&) {
         if (!v.is_number() || !std::isfinite(v.get<double>())) return fail("scroll needs a number of wheel steps");
         return ok(InputEvent{MouseScrollEvent{{0, v.get<float>()}}});
     }},
    {"touchBegin", "position", [](const Json& v, const Json& line) { return touch(v, line, TouchAction::Down); }},
    {"touchMove", "position", [](const Json& v, const Json& line) { return touch(v, line, TouchAction::Move); }},
    {"touchEnd", "position", [](const Json& v, const Json& line) { return touch(v, line, TouchAction::Up); }},
    {"touchCancel", "position", [](const Json& v, const Json& line) { return touch(v, line, TouchAction::Cancel); }},
    {"gamepadButtonDown", "", [](const Json& v, const Json&) { return gamepadButton(v, true); }},
    {"gamepadButtonUp", "", [](const Json& v, const Json&) { return gamepadButton(v, false); }},
    {"gamepadAxis", "value", gamepadAxis},
    {"gamepadConnected", "", [](const Json& v, const Json&) {
         if (!v.is_boolean()) return fail("gamepadConnected needs true or false");
         return ok(InputEvent{GamepadConnectEvent{0, v.get<bool>()}});
     }},
    {"tap", "", [](const Json& v, const Json&) {
         auto name = nonEmptyText(v);
         if (!name) return fail("tap needs the UI object's name as text");
         return ok(TapAction{*name});
     }},
    {"trace", "", [](const Json& v, const Json&) {
         if (!v.is_string()) return fail("trace needs a field selection as text");
         // The selection is parsed while the script loads, so a mistake is reported with its line
         // number before the run and not in the middle of it.
         ParsedTraceSelection parsed = parseTraceSelection(v.get<std::string>());
         if (!parsed.error.empty()) return fail("trace: " + parsed.error);
         return ok(TraceAction{std::move(parsed.selection)});
     }},
}};

// The frame and the event of one line, or the problem with it.
std::optional<ScriptEvent> parseLine(std::string_view text, int lineNumber, std::string& problem) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    const Json line = Json::parse(text, nullptr, false);
    // The comma expression stores the message first and then yields the nullopt that is returned.
    if (line.is_discarded() || !line.is_object()) return problem = "not a JSON object", std::nullopt;
    auto frame = line.contains("frame") ? wholeNumber(line["frame"], 1, INT32_MAX) : std::nullopt;
    if (!frame) return problem = "needs \"frame\": a whole number of 1 or more", std::nullopt;

    const Verb* verb = nullptr;
    // Goes on after a match to catch a second event. A line with "tap" and "keyDown" is refused as
    // having two events (keyDown, tap), named in table order whatever their order in the line.
    for (const Verb& v : kVerbs) {
        if (!line.contains(v.name)) continue;
        if (verb) return problem = "has two events (" + std::string(verb->name) + ", " + std::string(v.name) + ")", std::nullopt;
        verb = &v;
    }
    if (!verb) return problem = "has no event", std::nullopt;
    // Refuses stray members so that a typing error does not pass unnoticed: "value" is accepted
    // beside "axis", but beside "keyDown", whose extra is empty, it is an unknown member.
    for (const auto& [member, value] : line.items()) {
        const bool extra = !verb->extra.empty() && member == verb->extra;
        if (member != "frame" && member != verb->name && !extra)
            return problem = "unknown member \"" + member + "\"", std::nullopt;
    }
    Built built = verb->build(line[std::string(verb->name)], line);
    if (!built.action) return problem = std::move(built.problem), std::nullopt;
    return ScriptEvent{static_cast<int>(*frame), lineNumber, std::move(*built.action)};
}

}  // namespace

std::vector<ScriptEvent> parseScript(std::string_view text, std::string_view sourceName) {
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at text.size(), which puts start one past the end and
        // stops the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the blank-line test, so the numbers in messages match those of a text
        // editor.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::string problem;
        if (auto event = parseLine(line, lineNumber, problem)) events.push_back(std::move(*event));
        else log::error("Script " + std::string(sourceName) + " line " + std::to_string(lineNumber) + ": " + problem + "; skipped");
    }
    // A plain sort could swap a keyDown and a keyUp of the same frame. The order by frame is also
    // what lets feed stop at the first later event.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

void ScriptReplay::feed(int frame, InputState& input, TraceWriter* trace) {
    // The cursor rests on the first event of a later frame, so a second call with the same frame
    // hands over nothing.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        ScriptEvent& event = events_[next_];
        // If the first call is for frame 10, events of frames 1 to 9 are passed over and not
        // delivered late in one burst.
        if (event.frame < frame) continue;  // a frame that was never fed (a run that started later)
        if (auto* e = std::get_if<InputEvent>(&event.action)) input.queue(*e);
        else if (auto* tap = std::get_if<TapAction>(&event.action)) tapUiObject(tap->objectName);
        else if (auto* t = std::get_if<TraceAction>(&event.action); t && trace) trace->setSelection(t->selection);
    }
}

}  // namespace eng
