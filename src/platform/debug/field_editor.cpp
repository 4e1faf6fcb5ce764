/*
 * Picks an ImGui widget for a registered component field and lets it write straight into the
 * field's memory. The field's type is found by comparing its codec table with that of each
 * editable type; other types appear as the JSON text their codec writes.
 */
#include "platform/debug/field_editor.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/json_writer.h"
#include "platform/scene/type_info.h"

namespace eng::debug {
namespace {

template <class F>
bool is(const FieldInfo& field) {
    // Compares the tables' addresses, so codecOps must return the same object for F on every call.
    return field.ops == &codecOps<F>();
}

template <class F>
F& value(const FieldInfo& field, Component& owner) {
    // The cast is unchecked: F must be the type for which is<F>(field) holds, as the switch in
    // editField ensures.
    return *static_cast<F*>(field.address(&owner));
}

}  // namespace

FieldKind fieldKind(const FieldInfo& field) {
    if (is<bool>(field)) return FieldKind::Bool;
    if (is<int>(field)) return FieldKind::Int;
    if (is<float>(field)) return FieldKind::Float;
    if (is<double>(field)) return FieldKind::Double;
    if (is<std::string>(field)) return FieldKind::Text;
    if (is<Vec2>(field)) return FieldKind::Vec2;
    if (is<Vec3>(field)) return FieldKind::Vec3;
    if (is<Vec4>(field)) return FieldKind::Vec4;
    if (is<Color>(field)) return FieldKind::Color;
    return FieldKind::ReadOnly;
}

std::string fieldText(const FieldInfo& field, Component& owner) {
    JsonWriter out;
    field.ops->write(field.address(&owner), out);
    return out.take();
}

bool editField(const FieldInfo& field, Component& owner) {
    const char* label = field.name.c_str();
    constexpr float kDragStep = 0.05f;
    bool changed = false;
    switch (fieldKind(field)) {
        case FieldKind::Bool: changed = ImGui::Checkbox(label, &value<bool>(field, owner)); break;
        case FieldKind::Int: changed = ImGui::DragInt(label, &value<int>(field, owner)); break;
        case FieldKind::Float: changed = ImGui::DragFloat(label, &value<float>(field, owner), kDragStep); break;
        case FieldKind::Double: changed = ImGui::InputDouble(label, &value<double>(field, owner)); break;
        case FieldKind::Text: changed = ImGui::InputText(label, &value<std::string>(field, owner)); break;
        // The vector and colour widgets take a pointer to the first of several floats, so these
        // types must keep their members adjacent and in order.
        case FieldKind::Vec2: changed = ImGui::DragFloat2(label, &value<Vec2>(field, owner).x, kDragStep); break;
        case FieldKind::Vec3: changed = ImGui::DragFloat3(label, &value<Vec3>(field, owner).x, kDragStep); break;
        case FieldKind::Vec4: changed = ImGui::DragFloat4(label, &value<Vec4>(field, owner).x, kDragStep); break;
        case FieldKind::Color: changed = ImGui::ColorEdit4(label, &value<Color>(field, owner).r); break;
        case FieldKind::ReadOnly:
            ImGui::LabelText(label, "%s", fieldText(field, owner).c_str());
            break;
    }
    // The widget has already stored the new value, so onValidate sees it and the owner can react
    // to it. It does not run in frames without an edit.
    if (changed) owner.onValidate();
    return changed;
}

}  // namespace eng::debug
