#pragma once
// The ballistics data files (drag fits, bullets, environments) are plain text tables: one row per
// line, fields separated by tabs or spaces, '#' starting a comment line, blank lines ignored.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace game {

struct TextRow {
    static constexpr std::size_t kMaxFields = 8;

    int lineNumber = 0;  // 1-based, for log lines
    std::array<std::string_view, kMaxFields> fields{};
    std::size_t count = 0;  // fields beyond kMaxFields are dropped and counted as kMaxFields + 1
};

void forEachTextRow(std::string_view text, const std::function<void(const TextRow&)>& visit);

// The one warning line for a row that is not understood: "<source> line <n>: <reason>, row skipped".
void logSkippedRow(std::string_view source, int lineNumber, std::string_view reason);

// The whole field as a finite number; false for anything else ("12abc", "nan", "").
bool parseNumber(std::string_view field, double& out);

}  // namespace game
