/*
 * Cuts a text into lines and fields, passes the rows with content to a callback, and offers the
 * number parsing and warning that table readers share. Fields are views into the caller's text,
 * which has to outlive them.
 */
#include "sniper/ballistics/text_rows.h"

#include "platform/core/log.h"

#include <charconv>
#include <cmath>
#include <string>

namespace game {
namespace {

// Counting the carriage return as blank keeps it out of the last field when lines end in CR LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

TextRow splitLine(std::string_view line, int lineNumber) {
    TextRow row;
    row.lineNumber = lineNumber;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at == line.size()) break;
        std::size_t end = at;
        while (end < line.size() && !isBlank(line[end])) ++end;
        if (row.count < TextRow::kMaxFields) {
            row.fields[row.count] = line.substr(at, end - at);
            ++row.count;
        } else {
            // The count stays at 9 however many more fields follow.
            row.count = TextRow::kMaxFields + 1;
        }
        at = end;
    }
    return row;
}

}  // namespace

void forEachTextRow(std::string_view text, const std::function<void(const TextRow&)>& visit) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment lines are counted too, so logged numbers match the file.
        ++lineNumber;
        const TextRow row = splitLine(text.substr(start, end - start), lineNumber);
        if (row.count > 0 && row.fields[0].front() != '#') visit(row);
        start = end + 1;
    }
}

void logSkippedRow(std::string_view source, int lineNumber, std::string_view reason) {
    eng::log::warning(std::string(source) + " line " + std::to_string(lineNumber) + ": " + std::string(reason) +
                      ", row skipped");
}

bool parseNumber(std::string_view field, double& out) {
    // from_chars does not accept a leading plus sign.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars also parses "inf" and "nan", hence the finite test; on failure out is left
    // untouched.
    if (error != std::errc() || end != field.data() + field.size() || field.empty() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace game
