#pragma once
// Which object fields a trace line carries (syntax in docs/headless.md, "Trace field selection"):
//   Walker:position,rotation; #Enemy:active; City/Car 3:localPosition,CarController.speed
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TraceTargetKind { Name, Path, Tag };
enum class TraceFieldKind { Position, Rotation, LocalPosition, Active, ComponentField };

struct TraceField {
    std::string text;  // as written: the key in the trace line
    TraceFieldKind kind = TraceFieldKind::Position;
    std::string typeName;   // ComponentField only
    std::string fieldName;  // ComponentField only
};

struct TraceEntry {
    std::string text;  // as written ("#Enemy"): the key in the trace line
    TraceTargetKind kind = TraceTargetKind::Name;
    std::string lookup;  // the name, path or tag
    std::vector<TraceField> fields;
};

// No entries: the default trace (the positions of the objects tagged "Player").
struct TraceSelection {
    std::vector<TraceEntry> entries;
};

struct ParsedTraceSelection {
    TraceSelection selection;
    std::string error;  // empty when the text is well formed
};

// Checks the syntax only; component types and fields are looked up when the trace is written.
ParsedTraceSelection parseTraceSelection(std::string_view text);

}  // namespace eng
