/*
 * Flips the nearest enclosing mask to inverted, both on waking and after validation, once the base
 * image has done its own.
 */
#include "player/cutout_mask.h"

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

namespace game {

void CutoutMask::awake() { invertEnclosingMask(); }

void CutoutMask::onValidate() {
    eng::Image::onValidate();
    invertEnclosingMask();
}

void CutoutMask::invertEnclosingMask() {
    // Starts at the parent, so a Mask on this object is ignored.
    for (eng::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* mask = t->gameObject().getComponent<eng::Mask>()) {
            mask->inverted = true;
            return;
        }
}

}  // namespace game
