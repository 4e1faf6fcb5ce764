/*
 * Works out where the objects below each outermost enabled canvas lie on the screen, and which one
 * a point hits. visit goes down the tree parent first, so the element list is in drawing order and
 * an object's subtree is one unbroken range. Masks add entries to a separate list of clips, linked
 * from inner to outer. hitTest reads the finished lists, so layout has to run before it.
 */
#include "platform/ui/ui_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace eng {
namespace {

// Canvas units of one element to screen pixels: screen = offset + scale * local.
struct Placement {
    Rect local;
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 toScreen(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

struct Inherited {
    float alpha = 1;
    bool blocksRaycasts = true;
    int clip = -1;
};

Rect screenRectOf(const Placement& p) {
    const Vec2 a = p.toScreen(p.local.min()), b = p.toScreen(p.local.max());
    // A negative scale swaps the corners: x from 10 to 30 at scale -1 and offset 40 gives 30 and
    // 10, sorted to x 10 and width 20.
    const Vec2 lo = min(a, b), hi = max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

template <class T>
T* enabledComponent(const GameObject& object) {
    T* c = object.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Takes `inherited` by value, so what a group or mask changes reaches the objects below it but not
// its siblings. An object without a RectTransform passes its parent's placement on unchanged.
void visit(GameObject& object, const Placement& parent, Inherited inherited, UiScene& out, bool isRoot) {
    Placement here = parent;
    auto* rt = object.getComponent<RectTransform>();
    if (rt && !isRoot) {
        here.local = rt->computeRect(parent.local);
        // The object's scale works around its pivot, on it and everything below it.
        const Vec3 s = object.transform().localScale();
        const Vec2 pivotAt{here.local.x + here.local.width * rt->pivot.x, here.local.y + here.local.height * rt->pivot.y};
        const Vec2 pivotOnScreen = parent.toScreen(pivotAt);
        here.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
        // Solves for the offset that leaves the pivot where the parent put it. With the pivot at
        // 100, parent scale 2, parent offset 0 and own scale 0.5, it stays at 200: the offset
        // becomes 200 - 1 * 100 = 100.
        here.offset = pivotOnScreen - Vec2{here.scale.x * pivotAt.x, here.scale.y * pivotAt.y};
    }
    if (auto* group = enabledComponent<CanvasGroup>(object)) {
        inherited.alpha *= group->alpha;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    UiElement element;
    element.object = &object;
    element.screenRect = screenRectOf(here);
    element.pixelScale = std::abs(here.scale.y);
    element.alpha = inherited.alpha;
    element.blocksRaycasts = inherited.blocksRaycasts;
    element.clip = inherited.clip;
    element.mask = enabledComponent<Mask>(object);
    if (rt) rt->setLayout(here.local, element.screenRect, here.scale);
    // Kept as an index because the recursion below can reallocate the vector.
    const size_t index = out.elements.size();
    out.elements.push_back(element);
    // Comes after the element took its own clip, so a mask clips its children and not itself.
    if (element.mask) {
        out.clips.push_back({element.screenRect, element.mask->inverted, inherited.clip});
        inherited.clip = static_cast<int>(out.clips.size()) - 1;
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf() && !child->gameObject().removed())
            visit(child->gameObject(), here, inherited, out, false);
    out.elements[index].subtreeEnd = out.elements.size();
}

bool insideClips(const UiScene& scene, int clip, Vec2 p) {
    for (; clip >= 0; clip = scene.clips[static_cast<size_t>(clip)].parent) {
        const UiClip& c = scene.clips[static_cast<size_t>(clip)];
        // A plain clip rejects points outside its rectangle, an inverted one those inside.
        if (c.screenRect.contains(p) == c.inverted) return false;
    }
    return true;
}

bool takesPointers(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->removed() && g->enabled() && g->raycastTarget) return true;
    return false;
}

}  // namespace

void layoutUi(World& world, Vec2 screenSize, UiScene& out) {
    out.elements.clear();
    out.clips.clear();
    std::vector<Canvas*> canvases;
    world.findObjectsOfType(canvases);
    // A nested canvas is reached while its outer canvas is visited; kept here, its objects would
    // be listed twice.
    std::erase_if(canvases, [](const Canvas* c) {
        const Transform* parent = c->transform().parent();
        return !c->enabled() || (parent && parent->gameObject().getComponentInParent<Canvas>());
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        const auto* scaler = canvas->getComponent<CanvasScaler>();
        const float scale = scaler && scaler->enabled() ? scaler->scaleFor(screenSize) : 1.0f;
        // A 1920 x 1080 screen at scale 1.5 is laid out as 1280 x 720 units.
        const Vec2 size = screenSize / scale;
        canvas->setScale(scale, size);
        Placement root{{0, 0, size.x, size.y}, {scale, scale}, {}};
        visit(canvas->gameObject(), root, {}, out, true);
    }
}

// Later elements are drawn on top, so the first match from the end wins. The result points into
// `scene` and is good only until its next layout.
const UiElement* hitTest(const UiScene& scene, Vec2 screenPoint) {
    for (auto it = scene.elements.rbegin(); it != scene.elements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->screenRect.contains(screenPoint)) continue;
        if (!insideClips(scene, it->clip, screenPoint) || !takesPointers(*it->object)) continue;
        return &*it;
    }
    return nullptr;
}

}  // namespace eng
