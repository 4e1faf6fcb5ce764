/*
 * Corrects canvas settings, works out the canvas scale and decides whether an element may be used.
 * The scale depends only on the scaler's fields and the given screen size, while interaction
 * depends on the groups from the object up to its root.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"

namespace eng {

void CanvasScaler::onValidate() {
    matchWidthOrHeight = mathf::clamp01(matchWidthOrHeight);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        log::warning("CanvasScaler on \"" + std::string(name()) + "\": reference resolution must be positive; using 1920 x 1080");
        referenceResolution = {1920, 1080};
    }
    // Written as a negated test so that NaN is replaced too.
    if (!(scaleFactor > 0)) scaleFactor = 1;
}

float CanvasScaler::scaleFor(Vec2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    // Blending logarithms treats doubling and halving evenly. A 3840 x 1080 screen against 1920 x
    // 1080 gives 1 and 0; a match of 0.5 then yields 2^0.5, about 1.41.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(mathf::lerp(byWidth, byHeight, matchWidthOrHeight));
}

void CanvasGroup::onValidate() { alpha = mathf::clamp01(alpha); }

// One enabled, non-interactable group is enough to refuse; a group lower down cannot allow it
// again.
bool groupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->removed() && g->enabled() && !g->interactable)
                return false;
    return true;
}

}  // namespace eng
