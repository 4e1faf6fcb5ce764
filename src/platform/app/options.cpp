/*
 * Parses the command line into AppOptions, or into an error message or a help request.
 * parseOptions handles the flags without a value itself and sends the others through a table that
 * pairs each name with a setter. A setter checks its text and writes the result into the options,
 * returning a message if the text is unusable. The first problem ends parsing and the partly
 * filled options are dropped, so setters need not undo anything.
 */
#include "platform/app/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/app/trace_selection.h"

namespace eng {
namespace {

constexpr std::string_view kUsage =
    "usage: metrocop [--headless] [--scene INDEX|NAME] [--frames N] [--dt SECONDS] [--size WxH] [--seed S] "
    "[--prefs DIR] [--script FILE.jsonl] [--trace FILE.jsonl] [--trace-fields FIELDS] [--screenshot FRAME:PATH]... "
    "[--safe-area L,T,R,B] [--touch]";

// Accepts text only if the whole of it is one number in range for the type: "12a", an empty string
// and an overflowing value all give nullopt. from_chars also refuses leading spaces and a plus
// sign, and a minus sign for unsigned types. For floating types it does accept "inf" and "nan",
// which is why those callers test isfinite as well.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> parsePositiveInt(std::string_view text) {
    auto n = parseNumber<int>(text);
    return n && *n >= 1 ? n : std::nullopt;
}

using Problem = std::optional<std::string>;
using Setter = Problem (*)(std::string_view value, AppOptions& out);

struct ValueOption {
    std::string_view name;
    Setter set;
};

// The array size must equal the number of entries. A spare slot would hold an empty name and a
// null setter, and an empty argument would match it.
constexpr std::array<ValueOption, 11> kValueOptions = {{
    {"--scene", [](std::string_view v, AppOptions& o) -> Problem {
         if (v.empty()) return "--scene needs a build index or a scene name";
         o.scene = std::string(v);
         return {};
     }},
    {"--frames", [](std::string_view v, AppOptions& o) -> Problem {
         auto n = parsePositiveInt(v);
         if (!n) return "--frames needs a whole number of 1 or more, not \"" + std::string(v) + "\"";
         o.frames = *n;
         o.framesGiven = true;
         return {};
     }},
    {"--dt", [](std::string_view v, AppOptions& o) -> Problem {
         auto dt = parseNumber<double>(v);
         if (!dt || !std::isfinite(*dt) || *dt <= 0) return "--dt needs a number of seconds above 0, not \"" + std::string(v) + "\"";
         o.dt = *dt;
         return {};
     }},
    {"--size", [](std::string_view v, AppOptions& o) -> Problem {
         const size_t x = v.find('x');
         // The npos test comes first because substr(0, npos) would take the whole text as the
         // width, and npos + 1 wraps to 0 for the height. "1280x720" splits at index 4 into 1280
         // and 720; "1280x720x2" fails because "720x2" is not a whole number.
         auto w = x == std::string_view::npos ? std::nullopt : parsePositiveInt(v.substr(0, x));
         auto h = x == std::string_view::npos ? std::nullopt : parsePositiveInt(v.substr(x + 1));
         if (!w || !h) return "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"" + std::string(v) + "\"";
         o.width = *w;
         o.height = *h;
         return {};
     }},
    {"--seed", [](std::string_view v, AppOptions& o) -> Problem {
         auto s = parseNumber<uint64_t>(v);
         if (!s) return "--seed needs a whole number of 0 or more, not \"" + std::string(v) + "\"";
         o.seed = *s;
         return {};
     }},
    {"--prefs", [](std::string_view v, AppOptions& o) -> Problem {
         if (v.empty()) return "--prefs needs a folder";
         o.prefsDir = std::string(v);
         return {};
     }},
    {"--script", [](std::string_view v, AppOptions& o) -> Problem {
         if (v.empty()) return "--script needs a file";
         o.scriptPath = std::string(v);
         return {};
     }},
    {"--trace", [](std::string_view v, AppOptions& o) -> Problem {
         if (v.empty()) return "--trace needs a file";
         o.tracePath = std::string(v);
         return {};
     }},
    {"--trace-fields", [](std::string_view v, AppOptions& o) -> Problem {
         // Parsed here only to report errors early. The text is what gets stored, and runHeadless
         // parses it again without looking at the error.
         if (auto selection = parseTraceSelection(v); !selection.error.empty()) return "--trace-fields: " + selection.error;
         o.traceFields = std::string(v);
         return {};
     }},
    {"--screenshot", [](std::string_view v, AppOptions& o) -> Problem {
         const size_t colon = v.find(':');
         auto frame = colon == std::string_view::npos ? std::nullopt : parsePositiveInt(v.substr(0, colon));
         // Without a colon, frame is empty, so the test stops before colon + 1 could wrap. The
         // split is at the first colon, so the path may contain others. "120:" is refused because
         // nothing follows the colon.
         if (!frame || colon + 1 >= v.size()) return "--screenshot needs FRAME:PATH, e.g. 120:shot.png, not \"" + std::string(v) + "\"";
         o.screenshots.push_back({*frame, std::string(v.substr(colon + 1))});
         return {};
     }},
    {"--safe-area", [](std::string_view v, AppOptions& o) -> Problem {
         std::string_view rest = v;
         for (size_t k = 0; k < o.safeArea.size(); ++k) {
             // The first three insets end at a comma, while the last takes all that remains. With
             // "1,2,3,4,5" the last piece is "4,5", which fails to parse, so extra values are
             // refused.
             const size_t comma = k + 1 < o.safeArea.size() ? rest.find(',') : rest.size();
             auto inset = comma == std::string_view::npos ? std::nullopt : parseNumber<float>(rest.substr(0, comma));
             if (!inset || !std::isfinite(*inset) || *inset < 0)
                 return "--safe-area needs four pixel insets LEFT,TOP,RIGHT,BOTTOM, e.g. 90,0,90,40, not \"" + std::string(v) + "\"";
             o.safeArea[k] = *inset;
             // After the last inset comma + 1 lies one past the end, where substr would throw,
             // hence the min.
             rest = rest.substr(std::min(comma + 1, rest.size()));
         }
         return {};
     }},
}};

}  // namespace

std::string_view usageLine() { return kUsage; }

OptionsResult parseOptions(std::span<const std::string_view> args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Arguments are read left to right, so a mistake before --help is reported instead of the
        // help.
        if (arg == "--help" || arg == "-h") return HelpRequested{};
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--touch") {
            options.touch = true;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& o : kValueOptions)
            if (o.name == arg) option = &o;
        if (!option) return OptionsError{"unknown option \"" + std::string(arg) + "\""};
        if (i + 1 >= args.size()) return OptionsError{std::string(arg) + " needs a value"};
        // The next argument is taken as the value even if it starts with a dash, so "--dt -1" gets
        // the setter's own message. A repeated option overwrites the earlier value, except
        // --screenshot, which adds to the list.
        if (Problem problem = option->set(args[++i], options)) return OptionsError{std::move(*problem)};
    }
    return options;
}

OptionsResult parseOptions(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program name. The views point into argv, and setters copy the text
    // they keep into strings.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

}  // namespace eng
