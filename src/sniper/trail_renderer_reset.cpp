/*
 * Empties the object's trail whenever the component is disabled; an object without a trail
 * renderer is left alone.
 */
#include "sniper/trail_renderer_reset.h"

#include "platform/render/trail_renderer.h"
#include "platform/scene/object.h"

namespace game {

void TrailRendererReset::onDisable() {
    if (eng::TrailRenderer* trail = gameObject().getComponent<eng::TrailRenderer>()) trail->clear();
}

}  // namespace game
