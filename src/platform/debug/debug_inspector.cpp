/*
 * Draws the overlay's three ImGui windows straight from the live scene, keeping no copy between
 * frames. The hierarchy window stores a clicked object in the caller's Ref and the inspector
 * window reads that same Ref, so drawing the hierarchy first shows a new selection within the same
 * frame. Transform and flag edits go through setters, component fields through editField. Calls
 * must fall between ImGui::NewFrame and ImGui::Render.
 */
#include "platform/debug/debug_inspector.h"

#include <imgui.h>

#include "platform/debug/field_editor.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_core.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng::debug {
namespace {

constexpr float kMargin = 8;

// drawNode descends only into shown children, so a hidden object takes its whole subtree out of
// the tree.
bool shown(const GameObject& object) { return (object.flags() & kHidden) == 0; }

void placeOnce(float x, float y, float width, float height) {
    // FirstUseEver applies only while ImGui knows no position or size for the window, so one the
    // user has moved or resized stays put.
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
}

void drawNode(GameObject& object, Ref<GameObject>& selected) {
    const Transform& t = object.transform();
    bool anyChild = false;
    for (const Transform* child : t.children()) anyChild = anyChild || shown(child->gameObject());
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack, so it must not reach the TreePop at the end.
    if (!anyChild) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // Inactive objects are greyed, as they do not run.
    const bool greyed = !object.activeInHierarchy();
    if (greyed) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address serves as the ImGui id, which keeps objects of equal name apart. The
    // name goes through "%s" so that a percent sign in it is not read as a format.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (greyed) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = &object;
    if (!open || !anyChild) return;
    for (Transform* child : t.children())
        if (shown(child->gameObject())) drawNode(child->gameObject(), selected);
    ImGui::TreePop();
}

void drawTransform(Transform& t) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Vec3 position = t.localPosition();
    // The widget edits three floats in a row starting at x, so Vec3 must keep its members
    // adjacent.
    if (ImGui::DragFloat3("localPosition", &position.x, 0.05f)) t.setLocalPosition(position);
    Vec3 euler = t.localEulerAngles();
    if (ImGui::DragFloat3("localEulerAngles", &euler.x, 0.5f)) t.setLocalEulerAngles(euler);
    Vec3 scale = t.localScale();
    if (ImGui::DragFloat3("localScale", &scale.x, 0.01f)) t.setLocalScale(scale);
}

void drawComponent(Component& component, int index) {
    // Two components of one type have the same labels; the index keeps their widget ids distinct.
    ImGui::PushID(index);
    const TypeInfo& type = component.type();
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        bool enabled = component.enabled();
        if (ImGui::Checkbox("enabled", &enabled)) component.setEnabled(enabled);
        for (const FieldInfo& field : type.fields) editField(field, component);
    }
    ImGui::PopID();
}

}  // namespace

void drawDebugTextWindow(const std::vector<std::string>& lines) {
    placeOnce(kMargin, kMargin, 340, 180);
    if (ImGui::Begin("Debug")) {
        const float dt = Time::unscaledDeltaTime();
        ImGui::Text("frame %llu  %.2f ms  time scale %.2f", static_cast<unsigned long long>(Time::frameCount()),
                    dt * 1000.0f, Time::timeScale());
        ImGui::Separator();
        for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void drawHierarchyWindow(const World& world, Ref<GameObject>& selected) {
    // 196 is the debug window's top margin of 8, its height of 180 and a gap of 8.
    placeOnce(kMargin, 196, 340, 400);
    if (ImGui::Begin("Hierarchy")) {
        for (const auto& object : world.objects())
            if (!object->transform().parent() && shown(*object)) drawNode(*object, selected);
    }
    ImGui::End();
}

void drawInspectorWindow(Ref<GameObject>& selected) {
    const ImGuiIO& io = ImGui::GetIO();
    // Placed against the right edge: a display 1280 wide gives x = 1280 - 420 - 8 = 852.
    placeOnce(io.DisplaySize.x - 420 - kMargin, kMargin, 420, 560);
    if (ImGui::Begin("Inspector")) {
        if (GameObject* object = selected.get()) {
            bool active = object->activeSelf();
            if (ImGui::Checkbox("##active", &active)) object->setActive(active);
            ImGui::SameLine();
            ImGui::TextUnformatted(object->name().c_str());
            ImGui::Text("tag %s  layer %d", object->tag().c_str(), object->layer());
            drawTransform(object->transform());
            int index = 0;
            for (const auto& component : object->components()) drawComponent(*component, index++);
        } else {
            ImGui::TextDisabled("Select an object in the hierarchy");
        }
    }
    ImGui::End();
}

}  // namespace eng::debug
