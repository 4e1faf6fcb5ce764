/*
 * Holds the preferences in a sorted map and converts them to and from one checksummed text file.
 * open picks the folder and loads the file, decode accepts it only as a whole, and the getters and
 * setters then touch memory alone. A setter that really changes something marks the store dirty;
 * save encodes the map and replaces the file, and flushIfDirty does the same unless the last
 * attempt failed and nothing has changed since.
 */
#include "platform/core/prefs.h"

#include "platform/core/files.h"
#include "platform/core/log.h"

#include <SDL.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace eng {
namespace {

// The file, in lines:
//   MetroPrefs<TAB>1
//   i<TAB>key<TAB>-12            int, decimal
//   f<TAB>key<TAB>3f800000       float, its exact 32-bit pattern in hex, so it reads back bit-exact
//   s<TAB>key<TAB>text           string
//   sum<TAB>0123456789abcdef     FNV-1a (64-bit) of every byte above this line
// Keys and strings escape backslash, tab, newline and carriage return. Any line that does not fit,
// or a sum that does not match, marks the whole file as damaged: our writer never produces one.
constexpr std::string_view kHeader = "MetroPrefs\t1";
constexpr std::string_view kSumTag = "sum\t";
// Four bits per hex digit: 16 digits hold the 64-bit sum, and 8 hold a 32-bit float.
constexpr int kSumDigits = 16;
constexpr int kFloatDigits = 8;
constexpr const char* kFileName = "prefs.txt";
constexpr const char* kDamagedFileName = "prefs.bad";

using Value = PreferenceStore::Value;
using Values = std::map<std::string, Value, std::less<>>;

// The XOR comes before the multiplication. Changing the order or a constant would make existing
// files fail their checksum.
uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hexDigits(uint64_t value, int digits) {
    std::string text(static_cast<size_t>(digits), '0');
    // Fills from the right and leaves leading zeros: 0x2a with four digits puts 'a' at index 3 and
    // '2' at index 2, giving "002a".
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4) text[static_cast<size_t>(i)] = "0123456789abcdef"[value & 0xf];
    return text;
}

// Parses the whole of `text` as a number; nullopt on anything left over.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 but fails the
    // end test. A number too large for the type sets the error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint64_t> parseHex(std::string_view text, int digits) {
    // The fixed length catches a shortened number, which would otherwise parse as a smaller value.
    if (text.size() != static_cast<size_t>(digits)) return std::nullopt;
    return parseWhole<uint64_t>(text, 16);
}

// Tabs separate fields and newlines separate entries, so neither may appear raw in a key or
// string. Escaping the backslash as well keeps a real backslash followed by 't' distinct from an
// escaped tab.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::string encode(const Values& values) {
    std::string body(kHeader);
    body += '\n';
    for (const auto& [key, value] : values) {
        body += "ifs"[value.index()];  // the type letter, in the order of the Value alternatives
        body += '\t';
        appendEscaped(body, key);
        body += '\t';
        // A variant holds one alternative at a time, so just one of these three tests succeeds.
        if (const auto* i = std::get_if<int32_t>(&value)) body += std::to_string(*i);
        if (const auto* f = std::get_if<float>(&value)) body += hexDigits(std::bit_cast<uint32_t>(*f), kFloatDigits);
        if (const auto* s = std::get_if<std::string>(&value)) appendEscaped(body, *s);
        body += '\n';
    }
    // The sum covers the header, the entries and the newline before the sum line; decode must cut
    // the body at the same place.
    const uint64_t sum = fnv1a(body);
    return body + std::string(kSumTag) + hexDigits(sum, kSumDigits) + '\n';
}

std::optional<Value> decodeValue(char type, std::string_view text) {
    switch (type) {
        case 'i':
            if (const auto i = parseWhole<int32_t>(text, 10)) return *i;
            return std::nullopt;
        case 'f': {
            const auto bits = parseHex(text, kFloatDigits);
            if (!bits) return std::nullopt;
            const float f = std::bit_cast<float>(static_cast<uint32_t>(*bits));
            // Keeps the rule of setFloat for loaded values too: infinity and NaN do not enter the
            // store.
            if (!std::isfinite(f)) return std::nullopt;
            return f;
        }
        case 's':
            if (auto s = unescape(text)) return std::move(*s);
            return std::nullopt;
        default: return std::nullopt;
    }
}

// One entry line "t<TAB>key<TAB>value" into `values`; false when the line is malformed or repeats a key.
bool decodeLine(std::string_view line, Values& values) {
    if (line.size() < 2 || line[1] != '\t') return false;
    // The key has no raw tab, so the first one from index 2 ends it. In "i<TAB>coins<TAB>12" that
    // is index 7: the key is the five characters from 2, the value starts at 8.
    const size_t keyEnd = line.find('\t', 2);
    if (keyEnd == std::string_view::npos) return false;
    auto key = unescape(line.substr(2, keyEnd - 2));
    auto value = decodeValue(line[0], line.substr(keyEnd + 1));
    // emplace leaves an existing entry alone and reports false, which is how a repeated key is
    // found.
    return key && value && values.emplace(std::move(*key), std::move(*value)).second;
}

// The values of a non-empty file, or nullopt with `problem` saying what is wrong with it.
std::optional<Values> decode(std::string_view bytes, std::string& problem) {
    // back() needs at least one byte; load returns early for an empty file.
    if (bytes.back() != '\n') {
        problem = "it ends in the middle of a line";
        return std::nullopt;
    }
    // Leaves out the final newline and looks for the one before it. With "H<LF>sum<TAB>X<LF>",
    // eight bytes, that is index 1, so the sum line starts at 2 and the body is "H<LF>".
    const size_t sumLineStart = bytes.substr(0, bytes.size() - 1).rfind('\n') + 1;  // npos + 1 == 0: one line only
    const std::string_view sumLine = bytes.substr(sumLineStart, bytes.size() - 1 - sumLineStart);
    const std::string_view body = bytes.substr(0, sumLineStart);
    const auto sum = sumLine.starts_with(kSumTag) ? parseHex(sumLine.substr(kSumTag.size()), kSumDigits) : std::nullopt;
    if (!sum) {
        problem = "its checksum line is missing";
        return std::nullopt;
    }
    if (*sum != fnv1a(body)) {
        problem = "its checksum does not match";
        return std::nullopt;
    }
    Values values;
    int lineNumber = 0;
    for (size_t start = 0; start < body.size();) {
        // A non-empty body ends in a newline, because it was cut just after one, so this search
        // succeeds.
        const size_t end = body.find('\n', start);
        const std::string_view line = body.substr(start, end - start);
        ++lineNumber;
        // The header is compared as a whole, so a different number after the tab is reported as an
        // unknown header.
        const bool good = lineNumber == 1 ? line == kHeader : decodeLine(line, values);
        if (!good) {
            problem = lineNumber == 1 ? "its header is unknown" : "line " + std::to_string(lineNumber) + " is malformed";
            return std::nullopt;
        }
        start = end + 1;
    }
    // Reached with an empty body, when the file holds nothing but a sum line that matches zero
    // bytes.
    if (lineNumber == 0) {
        problem = "its header is missing";
        return std::nullopt;
    }
    return values;
}

bool sameValue(const Value& a, const Value& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa && fb) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);  // -0 differs from +0
    return a == b;
}

template <typename T>
const T* storedAs(const Values& values, std::string_view key) {
    const auto it = values.find(key);
    // get_if gives null when the key holds another type, so the getters treat that like a missing
    // key.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::string defaultPreferenceFolder() {
    const std::unique_ptr<char, decltype(&SDL_free)> sdlPath(SDL_GetPrefPath("MetroPolice", "MetroCop"), &SDL_free);
    if (sdlPath) return sdlPath.get();
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/MetroPolice/MetroCop";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/MetroPolice/MetroCop";
    return {};
}

bool PreferenceStore::open(std::string dir) {
    // Clears the old state before anything can fail. After a failed open the store is empty and
    // has no path, so it works in memory and save returns false. Unsaved changes from before are
    // lost.
    values_.clear();
    dirty_ = false;
    writeFailedSinceChange_ = false;
    path_.clear();
    if (dir.empty()) dir = defaultPreferenceFolder();
    if (dir.empty()) {
        log::error("No folder for the preferences; they will not be kept");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log::error("No folder for the preferences (" + dir + ": " + error.message() + "); they will not be kept");
        return false;
    }
    path_ = (std::filesystem::path(dir) / kFileName).string();
    load();
    return true;
}

void PreferenceStore::load() {
    // A write that never reached its rename left only the temporary file: the main file is still the truth.
    const std::string unfinished = path_ + ".tmp";
    std::error_code ignored;
    // remove returns true only when it deleted something, so a normal start logs nothing.
    if (std::filesystem::remove(unfinished, ignored)) {
        log::info("Discarded an unfinished preferences write: " + unfinished);
    }
    const auto bytes = readFileText(path_);
    // A missing, unreadable or empty file leaves the store empty without being treated as damaged.
    if (!bytes || bytes->empty()) return;
    std::string problem;
    if (auto values = decode(*bytes, problem)) {
        // The values arrive only after the complete file was accepted, so a bad line cannot leave
        // half of them behind. The store stays clean, and nothing is written until a change.
        values_ = std::move(*values);
        return;
    }
    // Keep the damaged bytes aside so the next save cannot overwrite them.
    const auto damaged = std::filesystem::path(path_).replace_filename(kDamagedFileName);
    std::error_code error;
    // An earlier set-aside file of the same name is replaced.
    std::filesystem::rename(path_, damaged, error);
    log::warning("Preferences file " + path_ + " is damaged (" + problem + "); starting from defaults, " +
                 (error ? "could not keep it aside: " + error.message() : "kept it as " + damaged.string()));
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t PreferenceStore::getInt(std::string_view key, int32_t defaultValue) const {
    const auto* stored = storedAs<int32_t>(values_, key);
    return stored ? *stored : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto* stored = storedAs<float>(values_, key);
    return stored ? *stored : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto* stored = storedAs<std::string>(values_, key);
    return stored ? *stored : std::string(defaultValue);
}

void PreferenceStore::setInt(std::string_view key, int32_t value) { set(key, value); }

void PreferenceStore::setFloat(std::string_view key, float value) {
    // decodeValue rejects such a float, so storing one would make the whole file count as damaged
    // at the next load.
    if (!std::isfinite(value)) {
        std::string line = "Refused to store a non-finite float under the preference key \"";
        line.append(key).append("\"");
        log::warning(line);
        return;
    }
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void PreferenceStore::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Storing an equal value does not mark the store dirty, so code that sets the same value
        // repeatedly causes no file writes.
        if (sameValue(it->second, value)) return;
        // The new value may have another type; the key then takes that type.
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    markChanged();
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markChanged();
}

void PreferenceStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    markChanged();
}

void PreferenceStore::markChanged() {
    dirty_ = true;
    // A new change allows flushIfDirty to try again after a failure.
    writeFailedSinceChange_ = false;
}

bool PreferenceStore::save() {
    // Comes before the dirty test, so a store without a file reports false even when nothing has
    // changed.
    if (path_.empty()) return false;
    if (!dirty_) return true;
    if (!writeFileAtomically(path_, encode(values_))) {
        // The store stays dirty, so a direct call to save tries again at once, while flushIfDirty
        // holds back until markChanged.
        writeFailedSinceChange_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

void PreferenceStore::flushIfDirty() {
    if (!writeFailedSinceChange_) save();
}

PreferenceStore& prefs() {
    // Built on the first call and memory-only until open is called on it.
    static PreferenceStore store;
    return store;
}

}  // namespace eng
