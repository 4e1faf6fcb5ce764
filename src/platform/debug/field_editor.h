#pragma once
// How the inspector shows one registered setting: the kinds it can edit in place, everything else (enums,
// references, lists, records) as the text the trace would write.
#include <string>

namespace eng {
struct FieldInfo;
class Component;
}  // namespace eng

namespace eng::debug {

enum class FieldKind { Bool, Int, Float, Double, Text, Vec2, Vec3, Vec4, Color, ReadOnly };

FieldKind fieldKind(const FieldInfo& field);
// The setting's value as its codec writes it (JSON text).
std::string fieldText(const FieldInfo& field, Component& owner);
// Draws the widget for one setting (inside an ImGui frame); true when the user changed it, after which the
// component's onValidate has run, as after loading, so edited values are clamped like loaded ones.
bool editField(const FieldInfo& field, Component& owner);

}  // namespace eng::debug
