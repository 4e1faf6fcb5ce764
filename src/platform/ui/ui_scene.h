#pragma once
// One frame's laid-out UI: every active element of every canvas in draw order (canvases by sort order,
// then the hierarchy depth first), with what it inherits from above (alpha, raycast blocking, mask clips).
// Pointer hit tests and the draw list both read it.
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

class GameObject;
class Mask;
class World;

struct UiClip {
    Rect screenRect;
    bool inverted = false;
    int parent = -1;
};

struct UiElement {
    GameObject* object = nullptr;
    Rect screenRect;
    float pixelScale = 1;  // screen pixels per canvas unit here (vertically)
    float alpha = 1;
    bool blocksRaycasts = true;
    int clip = -1;  // innermost mask around it, an index into UiScene::clips
    Mask* mask = nullptr;  // an enabled mask on the element itself
    size_t subtreeEnd = 0;  // index of the first element after its children
};

struct UiScene {
    std::vector<UiElement> elements;
    std::vector<UiClip> clips;
};

// Lays out every root canvas for a screen of `screenSize` pixels (rect transforms and canvases get their
// results) and lists the elements.
void layoutUi(World& world, Vec2 screenSize, UiScene& out);
// The draw list of a laid-out frame: graphics in element order, masks as stencil pushes and pops.
void buildUiDrawList(const UiScene& scene, UiDrawList& out);
// The topmost element under a screen point whose graphic takes pointers, or null.
const UiElement* hitTest(const UiScene& scene, Vec2 screenPoint);

}  // namespace eng
