/*
 * Turns queued pointer events and taps by name into calls on PointerHandler components, and
 * produces each frame's UI draw list. `onFrameStart` drains both queues through `process` and
 * `tap`, which work on a layout rebuilt only when it is marked stale. A pointer stays bound to the
 * handler object it went down on until its release, so drags and the release go there wherever the
 * pointer moves.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/world_pick.h"

namespace eng {
namespace {

Vec2 screenSize() {
    const ScreenInfo s = screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

bool hasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (!c->removed() && c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

// The object itself or the nearest one above it with a pointer handler.
GameObject* handlerObject(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (hasHandler(t->gameObject())) return &t->gameObject();
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world, InputState& input) : world_(world), input_(input) {
    input_.addPointerListener(*this);
    // Script taps wait for the frame start like any pointer: a button that leaves the scene then only asks
    // for the load, instead of having its scene removed under its own click.
    setUiTapHandler([this](std::string_view name) { pendingTaps_.emplace_back(name); });
}

UiSystem::~UiSystem() {
    // Both registrations lead back to this object, so they have to end with it.
    input_.removePointerListener(*this);
    setUiTapHandler({});
}

void UiSystem::onFrameStart() {
    // Anything may have moved since the layout made for the last render.
    layoutStale_ = true;
    // Taken first: a handler may queue more (they wait for the next frame).
    const std::vector<PointerEvent> events = std::move(queue_);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared before
    // handlers can queue more.
    queue_.clear();
    for (const PointerEvent& e : events) process(e);
    const std::vector<std::string> taps = std::move(pendingTaps_);
    pendingTaps_.clear();
    for (const std::string& name : taps) tap(name);
}

void UiSystem::onRender() {
    // Laid out even when not marked stale: changes made outside pointer handlers do not set the
    // flag.
    layoutUi(world_, screenSize(), scene_);
    layoutStale_ = false;
    buildUiDrawList(scene_, drawList_);
}

void UiSystem::layoutIfNeeded() {
    if (!layoutStale_) return;
    layoutUi(world_, screenSize(), scene_);
    layoutStale_ = false;
}

GameObject* UiSystem::raycast(Vec2 screenPoint) {
    layoutIfNeeded();
    const UiElement* hit = hitTest(scene_, screenPoint);
    return hit ? hit->object : nullptr;
}

GameObject* UiSystem::handlerObjectAt(Vec2 screenPoint, bool* overUi) {
    GameObject* element = raycast(screenPoint);
    if (overUi) *overUi = element != nullptr;
    // An element on top wins even when nothing on it handles pointers.
    return handlerObject(element ? element : pickCollider(world_, screenPoint, pointerHitsTriggers));
}

bool UiSystem::pointerOverUi(int pointerId) const {
    // `pointers_` holds only pressed pointers, so one that merely hovers gives false.
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == pointerId && p.overUi; });
}

UiSystem::PointerState* UiSystem::find(int pointerId) {
    for (PointerState& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

void UiSystem::deliver(GameObject* target, Delivery call, const PointerEventData& data) {
    // A target removed or deactivated since the press gets nothing more, not even the release.
    if (!target || target->removed() || !target->activeInHierarchy()) return;
    // Collected first: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Checked again right before each call, since an earlier handler may have removed or
        // disabled this one.
        if (c && !c->removed() && c->isActiveAndEnabled()) (dynamic_cast<PointerHandler*>(c)->*call)(data);
    }
    layoutStale_ = true;  // handlers may move, show or hide elements
}

void UiSystem::process(const PointerEvent& e) {
    PointerState* state = find(e.pointerId);
    if (e.phase == PointerPhase::Down) {
        // The nested call drops the old entry, so an id is never listed twice; `state` dangles
        // from here and is not used again on this path.
        if (state) process({e.pointerId, PointerPhase::Up, state->lastPosition, {}});  // its release was lost
        bool overUi = false;
        GameObject* target = handlerObjectAt(e.position, &overUi);
        // Recorded even with a null target, and before the delivery, so `pointerOverUi` already
        // answers for this pointer inside the handler.
        pointers_.push_back({e.pointerId, target, e.position, e.position, false, overUi});
        deliver(pointers_.back().target.get(), &PointerHandler::onPointerDown, {e.pointerId, e.position, {}, e.position, false});
        return;
    }
    if (!state) return;  // a pointer that went down before the UI was listening
    // Built before `lastPosition` moves on; after that the delta would always be zero.
    PointerEventData data{e.pointerId, e.position, e.position - state->lastPosition, state->pressPosition, state->dragging};
    state->lastPosition = e.position;
    GameObject* target = state->target.get();
    if (e.phase == PointerPhase::Drag) {
        // Measured from the press, not from the last event, so slow movement adds up: with a
        // threshold of 5, steps of 2, 2 and 1 pixels in one direction begin the drag on the third.
        // That same event then also goes out as `onDrag`.
        if (!state->dragging && target && distance(e.position, state->pressPosition) >= dragThreshold) {
            state->dragging = data.dragging = true;
            deliver(target, &PointerHandler::onBeginDrag, data);
        }
        if (data.dragging) deliver(target, &PointerHandler::onDrag, data);
        return;
    }
    // Read before the erase, which destroys the entry `state` points to.
    const bool wasDragging = state->dragging;
    std::erase_if(pointers_, [&](const PointerState& p) { return p.id == e.pointerId; });
    deliver(target, &PointerHandler::onPointerUp, data);
    // A click needs the release to land on the same handler object. The lookup runs after
    // `onPointerUp`, so layout changes made there count, and a drag that ends on its own target
    // still clicks, ahead of `onEndDrag`.
    if (target && handlerObjectAt(e.position) == target) deliver(target, &PointerHandler::onPointerClick, data);
    if (wasDragging) deliver(target, &PointerHandler::onEndDrag, data);
}

bool UiSystem::tap(std::string_view objectName) {
    GameObject* object = world_.find(objectName);
    if (!object) {
        log::warning("UI tap: no active object \"" + std::string(objectName) + "\"");
        return false;
    }
    layoutIfNeeded();
    const auto* rt = object->getComponent<RectTransform>();
    // An object without a laid-out rect is tapped at (0, 0). No hit test is made, so an element
    // covered by another can still be tapped.
    const Vec2 at = rt && rt->laidOut() ? rt->screenRect().center() : Vec2{};
    const PointerEventData data{mousePointerId(0), at, {}, at, false};
    GameObject* target = handlerObject(object);
    deliver(target, &PointerHandler::onPointerDown, data);
    deliver(target, &PointerHandler::onPointerUp, data);
    deliver(target, &PointerHandler::onPointerClick, data);
    // True says the object was found, even if neither it nor a parent handles pointers.
    return true;
}

}  // namespace eng
