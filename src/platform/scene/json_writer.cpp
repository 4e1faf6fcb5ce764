/*
 * Builds compact JSON text in a single string and places the commas itself. Values, keys and
 * opening brackets first go through separate(), which uses a stack holding one flag per open
 * container, plus a flag left by key(). Callers pair each begin with its end and write a key
 * before each object member's value.
 */
#include "platform/scene/json_writer.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {
template <class Number>
void appendNumber(std::string& out, Number v) {
    char buf[32];
    // The longest results, such as -1.7976931348623157e+308 with 24 characters, fit the buffer.
    // to_chars adds no terminator, so the text is appended up to the returned end.
    const auto result = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back the same
    out.append(buf, result.ptr);
}

void appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and fall under the control
        // character test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}
}  // namespace

// For {"a":1,"b":2}, key a finds the flag true and clears it, value 1 only uses up afterKey_, and
// key b finds false and adds the comma.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    // Pushed after separate(), which has to act on the parent's flag.
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    separate();
    appendQuoted(out_, k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int v) {
    separate();
    appendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(int64_t v) {
    separate();
    appendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    // Returns before separate(), since null() calls it itself; a second call would add another
    // comma inside a list.
    if (!std::isfinite(v)) return null();
    separate();
    appendNumber(out_, v);
    return *this;
}

// Kept apart from double so that 0.1f is written as 0.1, not 0.10000000149011612.
JsonWriter& JsonWriter::value(float v) {
    if (!std::isfinite(v)) return null();
    separate();
    appendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view v) {
    separate();
    appendQuoted(out_, v);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

void JsonWriter::clear() {
    out_.clear();
    first_.clear();
    afterKey_ = false;
}

}  // namespace eng
