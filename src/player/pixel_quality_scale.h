#pragma once
// PixelQualityScale: draws the 3D world below the screen's resolution (`ResolutionQuality` 2 draws it at
// half width and half height); the UI stays sharp at the screen's resolution. The resolution it divides
// is the one seen on the first run, kept in the preference store, so the division never compounds over
// scenes or runs.
#include <string_view>

#include "platform/scene/component.h"

namespace game {

struct ScreenResolution {
    int width = 0;
    int height = 0;
};

inline constexpr std::string_view kStoredWidthKey = "screenresolutionWid";
inline constexpr std::string_view kStoredHeightKey = "screenresolutionHi";

class PixelQualityScale : public eng::Component {
public:
    ScreenResolution start_current_resolution;
    float ResolutionQuality = 1;  // divisor, above 0; 0 or below counts as 1 (one warning)

    void start() override;
    void SetRenderResolutionQuality(int width, int height);

private:
    bool warnedQuality_ = false;
};

// The first-run resolution: the stored pair when both keys exist and its aspect matches the screen's (a
// pair stored on a first run in portrait does not); otherwise the screen's resolution, written to the store.
ScreenResolution storedScreenResolution(ScreenResolution screen);
// w / quality and h / quality, each truncated toward zero and kept within 1..16384.
ScreenResolution reducedResolution(ScreenResolution full, float quality);

}  // namespace game
