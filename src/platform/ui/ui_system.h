#pragma once
// The UI canvas in the frame loop. At frame start (right after input) it lays the canvases out and
// delivers the frame's pointer events to the topmost element under each pointer, so widgets react before
// the per-frame callbacks; several pointers (a joystick thumb, a look finger, a button) work at once. A
// pointer that lands on no element goes on to the collider under it (see world_pick.h), whose object's
// handlers get the same events. At the render point it lays out again and builds the frame's draw list.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_scene.h"

namespace eng {

class GameObject;
class World;

class UiSystem : public EngineSystem, public PointerListener {
public:
    // Listens to the input store's pointer events and answers headless taps on UI objects by name.
    explicit UiSystem(World& world, InputState& input = inputState());
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    int priority() const override { return -900; }  // after the input system
    void onFrameStart() override;
    void onRender() override;

    // Queues an event for the next frame start (the input store's events arrive this way).
    void queuePointer(const PointerEvent& event) { queue_.push_back(event); }
    void onPointerDown(const PointerEvent& e) override { queuePointer(e); }
    void onPointerDrag(const PointerEvent& e) override { queuePointer(e); }
    void onPointerUp(const PointerEvent& e) override { queuePointer(e); }

    // The object of the topmost pointer-taking element at a screen point (from the latest layout).
    GameObject* raycast(Vec2 screenPoint);
    // Whether the pointer went down on a UI element (gameplay leaves such touches alone).
    bool pointerOverUi(int pointerId) const;
    // Presses and releases the named object's handlers at its centre, as a tap would.
    bool tap(std::string_view objectName);

    const UiDrawList& drawList() const { return drawList_; }
    const UiScene& scene() const { return scene_; }

    float dragThreshold = 5;  // pixels a pointer moves before a drag begins
    bool pointerHitsTriggers = false;  // whether trigger volumes under a pointer take its events

private:
    struct PointerState {
        int id = 0;
        Ref<GameObject> target;  // the handler object it went down on
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
        bool overUi = false;
    };
    using Delivery = void (PointerHandler::*)(const PointerEventData&);

    void process(const PointerEvent& e);
    void layoutIfNeeded();
    // The handler object under a screen point: of the topmost UI element, or when no element is there,
    // of the collider under it. `overUi` tells which.
    GameObject* handlerObjectAt(Vec2 screenPoint, bool* overUi = nullptr);
    void deliver(GameObject* target, Delivery call, const PointerEventData& data);
    PointerState* find(int pointerId);

    World& world_;
    InputState& input_;
    UiScene scene_;
    bool layoutStale_ = true;
    UiDrawList drawList_;
    std::vector<PointerEvent> queue_;
    std::vector<std::string> pendingTaps_;  // from the script, for the next frame start
    std::vector<PointerState> pointers_;
};

}  // namespace eng
