/*
 * Chooses the size the world is rendered at from a remembered screen size and a quality divisor.
 * At start the current screen size goes through the preference store, which yields the remembered
 * pair or is overwritten with the current one, and the result is passed to the setter. The setter
 * guards the divisor, computes the reduced size and then sets or clears the render resolution.
 */
#include "player/pixel_quality_scale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/render_resolution.h"

namespace game {
namespace {

// Within 1 %: a stored pair of another shape (a first run in portrait, or another screen) would stretch
// the world.
bool sameAspect(ScreenResolution a, ScreenResolution b) {
    // Cross products compare the shapes without dividing, in double so large sizes cannot overflow
    // an int. 1920x1080 against 1280x720 gives 1382400 on both sides.
    const double left = static_cast<double>(a.width) * b.height, right = static_cast<double>(b.width) * a.height;
    return std::abs(left - right) <= 0.01 * std::max(left, right);
}

constexpr double kLargestRenderSize = 16384;  // a tiny quality must not overflow the size

}  // namespace

ScreenResolution storedScreenResolution(ScreenResolution screen) {
    eng::PreferenceStore& store = eng::prefs();
    if (store.hasKey(kStoredWidthKey) && store.hasKey(kStoredHeightKey)) {
        const ScreenResolution stored{store.getInt(kStoredWidthKey), store.getInt(kStoredHeightKey)};
        // The size test matters: a stored 0x0 would give 0 on both sides and pass as the same
        // aspect.
        if (stored.width >= 1 && stored.height >= 1 && sameAspect(stored, screen)) return stored;
    }
    store.setInt(kStoredWidthKey, screen.width);
    store.setInt(kStoredHeightKey, screen.height);
    return screen;
}

ScreenResolution reducedResolution(ScreenResolution full, float quality) {
    auto divide = [quality](int size) {
        // Clamped while still a double, since converting an out-of-range value to int is
        // undefined. 1080 at quality 1.5 gives 720.
        const double reduced = std::trunc(static_cast<double>(size) / quality);
        return static_cast<int>(std::clamp(reduced, 1.0, kLargestRenderSize));
    };
    return {divide(full.width), divide(full.height)};
}

void PixelQualityScale::start() {
    const eng::ScreenInfo s = eng::screen();
    const ScreenResolution first = storedScreenResolution({s.width, s.height});
    SetRenderResolutionQuality(first.width, first.height);
}

void PixelQualityScale::SetRenderResolutionQuality(int width, int height) {
    start_current_resolution = {width, height};
    float quality = ResolutionQuality;
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(quality > 0) || !std::isfinite(quality)) {
        if (!warnedQuality_)
            eng::log::warning("PixelQualityScale: ResolutionQuality " + std::to_string(ResolutionQuality) +
                              " is not above 0; using 1");
        warnedQuality_ = true;
        quality = 1;
    }
    const ScreenResolution reduced = reducedResolution(start_current_resolution, quality);
    const eng::ScreenInfo screen = eng::screen();
    // The stored size can differ from the current screen, so the result is compared with the
    // screen, not the quality with 1.
    if (reduced.width >= screen.width && reduced.height >= screen.height)
        eng::clearRenderResolution();  // nothing to reduce: spare the extra copy
    else
        eng::setRenderResolution(reduced.width, reduced.height);
    eng::log::info("Resolution: Width: " + std::to_string(reduced.width) + "Height: " + std::to_string(reduced.height));
}

}  // namespace game
