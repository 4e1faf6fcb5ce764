#pragma once
// The overlay's windows, drawn inside an ImGui frame (debug_overlay.cpp starts and ends it).
#include <string>
#include <vector>

#include "platform/scene/ref.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace eng::debug {

void drawDebugTextWindow(const std::vector<std::string>& lines);
// Roots and their children as a tree; a click selects.
void drawHierarchyWindow(const World& world, Ref<GameObject>& selected);
// The selected object's flags, transform and components with their registered settings.
void drawInspectorWindow(Ref<GameObject>& selected);

}  // namespace eng::debug
