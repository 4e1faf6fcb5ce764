/*
 * Builds the axis and button definitions from JSON text, keeping what is usable and logging what
 * is not. loadInputConfig reads the asset and passes its text to parseInputConfig, which runs
 * readList once for the axes and once for the buttons. Each object in a list gets an EntryReader
 * that checks its members, and readAxis or readButton assembles the definition from it. A member
 * of the wrong type drops its entry, while an unknown name inside a key list drops only that name.
 */
#include "platform/input/input_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::pair<std::string_view, AxisSource>, 4> kSources = {{
    {"Keys", AxisSource::Keys},
    {"MouseX", AxisSource::MouseX},
    {"MouseY", AxisSource::MouseY},
    {"MouseWheel", AxisSource::MouseWheel},
}};

// Reads one entry of "axes" or "buttons"; every complaint names the file and the entry.
class EntryReader {
public:
    // Keeps views and a reference, not copies, so a reader must not outlive the source name or the
    // JSON entry; readList makes a new one for each entry.
    EntryReader(std::string_view source, std::string_view kind, size_t index, const Json& entry)
        : source_(source), kind_(kind), index_(index), entry_(entry) {}

    void complain(std::string_view what) const {
        log::error("Input settings " + std::string(source_) + ": " + std::string(kind_) + " " + label() + ": " +
                   std::string(what));
    }

    // Buttons and axes are looked up by name, so an entry without one would be unreachable. An
    // empty text counts as missing.
    std::optional<std::string> name() const {
        auto it = entry_.find("name");
        if (it == entry_.end() || !it->is_string() || it->get<std::string>().empty()) {
            complain("needs a \"name\" text; skipped");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // A missing member keeps `value`; anything but a finite number of 0 or more fails the entry.
    bool number(const char* key, float& value) const {
        auto it = entry_.find(key);
        if (it == entry_.end()) return true;
        // The type is tested first because get<double>() throws on a text or a list; this way a
        // wrong type ends as a logged complaint.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
            complain(std::string("\"") + key + "\" must be a number of 0 or more; skipped");
            return false;
        }
        value = it->get<float>();
        return true;
    }

    // Strict about the type: 1 or "true" in quotes fails the entry instead of being converted.
    bool flag(const char* key, bool& value) const {
        auto it = entry_.find(key);
        if (it == entry_.end()) return true;
        if (!it->is_boolean()) {
            complain(std::string("\"") + key + "\" must be true or false; skipped");
            return false;
        }
        value = it->get<bool>();
        return true;
    }

    // A list of key names; an unknown name is reported and left out, the rest still count.
    bool keys(const char* key, std::vector<KeyCode>& out) const {
        auto it = entry_.find(key);
        if (it == entry_.end()) return true;
        if (!it->is_array()) {
            complain(std::string("\"") + key + "\" must be a list of key names; skipped");
            return false;
        }
        for (const Json& item : *it) {
            // An item that is not text becomes KeyCode::None and so takes the same path as an
            // unknown name; dump() can print either.
            const KeyCode code = item.is_string() ? keyCodeFromName(item.get<std::string>()) : KeyCode::None;
            if (code == KeyCode::None) complain("unknown key " + item.dump() + " left out");
            else out.push_back(code);
        }
        return true;
    }

    // A list of gamepad button names; an unknown name is reported and left out, the rest still count.
    bool gamepadButtons(std::vector<GamepadButton>& out) const {
        auto it = entry_.find("gamepadButtons");
        if (it == entry_.end()) return true;
        if (!it->is_array()) {
            complain("\"gamepadButtons\" must be a list of gamepad button names; skipped");
            return false;
        }
        for (const Json& item : *it) {
            // An empty optional marks the unknown name here: ["A", "Q"] keeps A and reports Q.
            const auto button = item.is_string() ? gamepadButtonFromName(item.get<std::string>()) : std::nullopt;
            if (!button) complain("unknown gamepad button " + item.dump() + " left out");
            else out.push_back(*button);
        }
        return true;
    }

    bool gamepadAxis(std::optional<GamepadAxis>& value) const {
        auto it = entry_.find("gamepadAxis");
        if (it == entry_.end()) return true;
        if (it->is_string()) value = gamepadAxisFromName(it->get<std::string>());
        // Tests the value rather than the lookup, so it must arrive empty, as it does from the
        // fresh AxisDef in readAxis. A value set beforehand would hide a member that is not text.
        if (value) return true;
        complain("\"gamepadAxis\" must be one of LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger; skipped");
        return false;
    }

    bool axisSource(AxisSource& value) const {
        auto it = entry_.find("source");
        if (it == entry_.end()) return true;
        if (it->is_string()) {
            const std::string text = it->get<std::string>();
            // Names must match exactly: "mousex" finds nothing and ends in the complaint below.
            for (const auto& [name, source] : kSources)
                if (name == text) return value = source, true;
        }
        complain("\"source\" must be one of Keys, MouseX, MouseY, MouseWheel; skipped");
        return false;
    }

    // Only a warning, and the entry is still read: a misspelt "gravty" loses the number written
    // there and leaves gravity at its default of 3.
    void warnUnknownMembers(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : entry_.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                log::warning("Input settings " + std::string(source_) + ": " + std::string(kind_) + " " + label() +
                             ": unknown member \"" + key + "\" ignored");
    }

private:
    // Names the entry in a log line: its quoted name if it has one, otherwise its place counted
    // from 1, so the first entry of a list is #1.
    std::string label() const {
        auto it = entry_.find("name");
        if (it != entry_.end() && it->is_string()) return it->dump();
        return std::string("#").append(std::to_string(index_ + 1));
    }

    std::string_view source_;
    std::string_view kind_;
    size_t index_;
    const Json& entry_;
};

std::optional<AxisDef> readAxis(const EntryReader& in) {
    AxisDef axis;
    auto name = in.name();
    if (!name) return std::nullopt;
    axis.name = std::move(*name);
    // Runs before the member checks, so a misspelt member is reported even when the entry is then
    // dropped for another reason.
    in.warnUnknownMembers({"name", "source", "positive", "negative", "gravity", "sensitivity", "dead", "snap", "invert",
                           "gamepadAxis", "gamepadDead", "gamepadSensitivity"});
    // The chain stops at the first bad member, so an entry logs one such complaint and the
    // half-filled axis is thrown away. Members not in the entry keep the defaults of AxisDef.
    const bool ok = in.axisSource(axis.source) && in.keys("positive", axis.positive) &&
                    in.keys("negative", axis.negative) && in.number("gravity", axis.gravity) &&
                    in.number("sensitivity", axis.sensitivity) && in.number("dead", axis.dead) &&
                    in.flag("snap", axis.snap) && in.flag("invert", axis.invert) && in.gamepadAxis(axis.gamepadAxis) &&
                    in.number("gamepadDead", axis.gamepadDead) &&
                    in.number("gamepadSensitivity", axis.gamepadSensitivity);
    if (!ok) return std::nullopt;
    return axis;
}

std::optional<ButtonDef> readButton(const EntryReader& in) {
    ButtonDef button;
    auto name = in.name();
    if (!name) return std::nullopt;
    button.name = std::move(*name);
    in.warnUnknownMembers({"name", "keys", "gamepadButtons"});
    // An entry with neither list is accepted; only a scripted ButtonEvent can then hold that
    // button.
    if (!in.keys("keys", button.keys) || !in.gamepadButtons(button.gamepadButtons)) return std::nullopt;
    return button;
}

// Appends to `out` the entries that `read` accepts, in file order. A missing list is no error, and
// one of the wrong type costs only itself: bad "axes" still leave "buttons" to be read.
template <class Def, class ReadFn>
void readList(const Json& root, const char* key, std::string_view kind, std::string_view source, ReadFn read,
              std::vector<Def>& out) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_array()) {
        log::error("Input settings " + std::string(source) + ": \"" + key + "\" must be a list; ignored");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        if (!entry.is_object()) {
            log::error("Input settings " + std::string(source) + ": " + std::string(kind) + " #" +
                       std::to_string(i + 1) + " must be an object; skipped");
            continue;
        }
        EntryReader reader(source, kind, i, entry);
        std::optional<Def> def = read(reader);
        if (!def) continue;
        // The first definition wins. Only accepted entries are in `out`, so an entry dropped for a
        // bad member leaves its name free for a later one.
        if (std::any_of(out.begin(), out.end(), [&](const Def& d) { return d.name == def->name; })) {
            reader.complain("is defined twice; the second one skipped");
            continue;
        }
        out.push_back(std::move(*def));
    }
}

}  // namespace

InputConfig parseInputConfig(std::string_view jsonText, std::string_view sourceName) {
    InputConfig config;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log::error("Input settings " + std::string(sourceName) + " are not a JSON object; no axes or buttons");
        return config;
    }
    readList(root, "axes", "axis", sourceName, readAxis, config.axes);
    readList(root, "buttons", "button", sourceName, readButton, config.buttons);
    return config;
}

// The path doubles as the source name, so complaints about single entries point to the asset.
InputConfig loadInputConfig(std::string_view assetPath) {
    const auto text = readAssetText(assetPath);
    if (!text) {
        log::error("Input settings " + std::string(assetPath) + " could not be read; no axes or buttons");
        return {};
    }
    return parseInputConfig(*text, assetPath);
}

}  // namespace eng
