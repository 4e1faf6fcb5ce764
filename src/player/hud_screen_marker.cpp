/*
 * Carries a world point through the camera to screen pixels, limits it to the safe area less a
 * margin, and converts the result to canvas units for the image. The image's visibility and colour
 * are left to the caller, which learns from the result whether the image was placed.
 */
#include "player/hud_screen_marker.h"

#include <algorithm>

#include "platform/core/app_services.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "player/hud_rules.h"

namespace game {

bool placeOverWorldPoint(eng::Image& image, eng::Vec3 worldPoint, float edgeMarginPixels) {
    const eng::Camera* camera = eng::Camera::main();
    const auto* canvas = image.gameObject().getComponentInParent<eng::Canvas>();
    auto* rect = image.getComponent<eng::RectTransform>();
    // Checked before anything is written, so a failed call leaves the image where it was. An image
    // without a RectTransform fails too.
    if (!camera || !canvas || !rect) return false;
    const eng::ScreenInfo s = eng::screen();
    eng::Rect area = eng::safeAreaRect({static_cast<float>(s.width), static_cast<float>(s.height)});
    // The margin comes off both sides: a safe area 1920 wide with a margin of 60 leaves 60 to
    // 1860. The lower limit of 0 stops a large margin on a small screen from giving a negative
    // size.
    area = {area.x + edgeMarginPixels, area.y + edgeMarginPixels, std::max(0.0f, area.width - 2 * edgeMarginPixels),
            std::max(0.0f, area.height - 2 * edgeMarginPixels)};
    const eng::Vec2 at = edgeMarkerPosition(camera->worldToScreenPoint(worldPoint), area);
    // Both anchors are set on each call because anchoredPosition is measured from them; other
    // anchors set in the scene would shift the image away from the computed point.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = canvas->screenToCanvas(at);
    return true;
}

}  // namespace game
