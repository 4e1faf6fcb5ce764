#include "platform/minimap/minimap_marker.h"

#include <vector>

#include "platform/render/enabled_list.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

void MinimapMarker::onEnable() { detail::addEnabled(this); }
void MinimapMarker::onDisable() { detail::removeEnabled(this); }

// Disabled first, so no map draws it from here on, then removed with the frame's other removals (safe
// from inside any callback, its own update included).
void MinimapMarker::remove() {
    opacity_ = 0;
    fadeSpeed_ = 0;
    setEnabled(false);
    if (World* world = gameObject().world()) world->destroy(*this);
}

void MinimapMarker::fadeOut(float seconds) {
    if (seconds <= 0) return remove();
    fadeSpeed_ = 1.0f / seconds;
}

void MinimapMarker::update() {
    if (fadeSpeed_ <= 0) return;
    opacity_ -= fadeSpeed_ * Time::unscaledDeltaTime();  // map icons fade in a paused game too
    if (opacity_ <= 0) remove();
}

void removeMinimapMarkers(GameObject& object, bool immediate) {
    std::vector<MinimapMarker*> markers;
    object.getComponents(markers);
    for (MinimapMarker* m : markers) m->fadeOut(immediate ? 0 : kMarkerFadeSeconds);
}

}  // namespace eng
