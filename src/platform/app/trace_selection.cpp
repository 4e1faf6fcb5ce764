/*
 * Parses a trace selection in three levels: entries are split at ';', an entry into target and
 * fields at ':', and the fields at ','. readEntry and readField fill the object they are given and
 * return an error text, which is empty on success. The first error wins, later pieces are passed
 * over, and the caller then gets that message with an empty selection.
 */
#include "platform/app/trace_selection.h"

#include <algorithm>
#include <array>
#include <utility>

namespace eng {
namespace {

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `fn` with each trimmed piece of `text` between separators.
template <class Fn>
void forEachPiece(std::string_view text, char separator, Fn fn) {
    // The piece after the last separator is passed on too, so "a," gives "a" and an empty piece.
    // Each caller decides what an empty piece means.
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        fn(trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

constexpr std::array<std::pair<std::string_view, TraceFieldKind>, 4> kObjectFields = {{
    {"position", TraceFieldKind::Position},
    {"rotation", TraceFieldKind::Rotation},
    {"localPosition", TraceFieldKind::LocalPosition},
    {"active", TraceFieldKind::Active},
}};

std::string quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

std::string readField(std::string_view text, TraceField& out) {
    out.text = std::string(text);
    for (const auto& [name, kind] : kObjectFields)
        if (name == text) return out.kind = kind, std::string();
    // Splits at the first dot: CarController.speed gives the type CarController and the field
    // speed, and a further dot would stay in the field name. Both sides must have text.
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        return "unknown field " + quoted(text) +
               " (use position, rotation, localPosition, active or ComponentType.field)";
    }
    out.kind = TraceFieldKind::ComponentField;
    out.typeName = std::string(text.substr(0, dot));
    out.fieldName = std::string(text.substr(dot + 1));
    return {};
}

std::string readEntry(std::string_view text, TraceEntry& out) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return "entry " + quoted(text) + " needs TARGET:FIELD,...";
    const std::string_view target = trim(text.substr(0, colon));
    out.text = std::string(target);
    if (target.starts_with('#')) {
        out.kind = TraceTargetKind::Tag;
        // For "#Enemy" the lookup is "Enemy", while text keeps the '#' for the trace key.
        out.lookup = std::string(target.substr(1));
    } else {
        out.kind = target.find('/') == std::string_view::npos ? TraceTargetKind::Name : TraceTargetKind::Path;
        out.lookup = out.text;
    }
    // Tests the lookup and not the text, so a lone '#' is refused as well.
    if (out.lookup.empty()) return "entry " + quoted(text) + " names no object";
    std::string error;
    forEachPiece(text.substr(colon + 1), ',', [&](std::string_view piece) {
        // forEachPiece cannot be stopped early, so pieces after an error are ignored here.
        if (!error.empty()) return;
        if (piece.empty()) {
            error = "entry " + quoted(text) + " has an empty field";
            return;
        }
        error = readField(piece, out.fields.emplace_back());
    });
    return error;
}

}  // namespace

ParsedTraceSelection parseTraceSelection(std::string_view text) {
    ParsedTraceSelection result;
    if (trim(text).empty()) return result;
    forEachPiece(text, ';', [&](std::string_view piece) {
        if (!result.error.empty() || piece.empty()) return;  // a trailing ';' is fine
        TraceEntry entry;
        result.error = readEntry(piece, entry);
        // Compared as written, because this text becomes a key in the trace line and a JSON object
        // should not repeat one.
        const auto same = [&](const TraceEntry& e) { return e.text == entry.text; };
        if (result.error.empty() && std::any_of(result.selection.entries.begin(), result.selection.entries.end(), same))
            result.error = "target " + quoted(entry.text) + " is listed twice";
        result.selection.entries.push_back(std::move(entry));
    });
    // The entry that failed was added as well, so the partial list is dropped.
    if (!result.error.empty()) result.selection = {};
    return result;
}

}  // namespace eng
