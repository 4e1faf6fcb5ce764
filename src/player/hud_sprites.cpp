/*
 * Draws the HUD's images in code, so no image files are needed for them. Each shape is a function
 * from a position in the unit square to a coverage, built mostly from soft-edged bars and discs.
 * addSprite samples that function once per pixel and registers the result as a texture and a
 * sprite under the same name. The shapes are white, which leaves the colour to the image that
 * shows them.
 */
#include "player/hud_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/ui/ui_sprites.h"

namespace game {
namespace {

using Coverage = std::function<float(float x, float y)>;  // x, y in 0..1 from the lower-left corner

// A white square texture whose alpha is the coverage sampled at each pixel's centre.
void addSprite(const char* name, int size, const Coverage& coverage) {
    // Filling with 255 makes the colour white from the start, so the loop writes only the fourth
    // byte of each pixel.
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The half pixel moves the sample to the centre: in a 64-pixel texture, pixel 0 is
            // sampled at 0.0078 and pixel 63 at 0.9922, which keeps symmetric shapes symmetric.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            rgba[static_cast<size_t>((y * size + x) * 4 + 3)] =
                static_cast<uint8_t>(std::lround(eng::mathf::clamp01(coverage(u, v)) * 255.0f));
        }
    eng::UiTextureStore& store = eng::uiTextures();
    // The texture goes in first because the sprite needs its id. The pixel data is moved out, so
    // rgba must not be used after this.
    const uint32_t id = store.add(name, size, size, std::move(rgba));
    const float px = static_cast<float>(size);
    store.addSprite({name, id, {0, 0, 1, 1}, {px, px}, {}});
}

// 1 inside a bar from (x0, y0) to (x1, y1) of half thickness `half`, with a one-texel soft edge.
float bar(float x, float y, float x0, float y0, float x1, float y1, float half, float texel) {
    const float dx = x1 - x0, dy = y1 - y0;
    // Finds the nearest point on the segment; clamping t to its ends rounds them off. The two ends
    // must differ, or this divides by zero.
    const float t = eng::mathf::clamp01(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy));
    const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
    // Coverage is 0.5 exactly at the half thickness and reaches 1 half a texel inside it and 0
    // half a texel outside.
    return eng::mathf::clamp01((half - d) / texel + 0.5f);
}

float crosshair(float x, float y) {
    constexpr float texel = 1.0f / 64, half = 1.5f / 64, inner = 0.18f, outer = 0.46f;
    // A hard-edged dot of radius 2.5 pixels in the middle. The four bars start 0.18 from the
    // centre, about 11.5 pixels, leaving a gap around it.
    float a = std::hypot(x - 0.5f, y - 0.5f) < 2.5f / 64 ? 1.0f : 0.0f;
    a = std::max({a, bar(x, y, 0.5f, 0.5f + inner, 0.5f, 0.5f + outer, half, texel),
                  bar(x, y, 0.5f, 0.5f - inner, 0.5f, 0.5f - outer, half, texel),
                  bar(x, y, 0.5f + inner, 0.5f, 0.5f + outer, 0.5f, half, texel),
                  bar(x, y, 0.5f - inner, 0.5f, 0.5f - outer, 0.5f, half, texel)});
    return a;
}

float scope(float x, float y) {
    constexpr float texel = 1.0f / 512, lens = 0.48f, line = 1.0f / 512;
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    // Opaque beyond the lens radius, with an edge two texels wide, so the view is left open only
    // inside the circle.
    const float outside = eng::mathf::clamp01((r - lens) / (2 * texel) + 0.5f);
    const float reticle = std::max(bar(x, y, 0.02f, 0.5f, 0.98f, 0.5f, line, texel), bar(x, y, 0.5f, 0.02f, 0.5f, 0.98f, line, texel));
    // Thick bars lie on the left, right and bottom and stop 0.12 short of the centre; the top
    // keeps just the thin line. Taking the maximum keeps overlapping parts from adding up.
    const float thick = std::max({bar(x, y, 0.02f, 0.5f, 0.38f, 0.5f, 4 * line, texel), bar(x, y, 0.62f, 0.5f, 0.98f, 0.5f, 4 * line, texel),
                                  bar(x, y, 0.5f, 0.02f, 0.5f, 0.38f, 4 * line, texel)});
    return std::max({outside, reticle, thick});
}

float hitMarker(float x, float y) {
    constexpr float texel = 1.0f / 64, half = 2.0f / 64, inner = 0.14f, outer = 0.42f;
    float a = 0;
    // The sign pairs give the four diagonals, each stroke running outward from 0.14 to 0.42 on
    // both axes, so the aiming point stays clear.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            a = std::max(a, bar(x, y, 0.5f + sx * inner, 0.5f + sy * inner, 0.5f + sx * outer, 0.5f + sy * outer, half, texel));
    return a;
}

float vignette(float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f) / 0.7071f;  // 0 centre, 1 corners
    // Clear out to 0.45 of the way to the corners, then rising to 1 there. Squaring makes the
    // start gentle: the middle of a side, at about 0.71, gets only about 0.22.
    const float edge = eng::mathf::clamp01((r - 0.45f) / 0.55f);
    return edge * edge;
}

float arrow(float x, float y) {
    // Triangle with its tip at the bottom centre and its base across the upper part.
    if (y < 0.1f || y > 0.85f) return 0;
    // Grows evenly from 0 at the tip, y 0.1, to 0.38 at the base, y 0.85.
    const float halfWidth = 0.38f * (y - 0.1f) / 0.75f;
    return std::abs(x - 0.5f) <= halfWidth ? 1.0f : 0.0f;
}

// Coverage of a disc of `radius` around the centre, with an edge `soft` wide.
float disc(float x, float y, float radius, float soft) {
    return eng::mathf::clamp01((radius - std::hypot(x - 0.5f, y - 0.5f)) / soft + 0.5f);
}

float touchRing(float x, float y) {
    constexpr float soft = 1.5f / 128, outer = 0.48f, rim = 0.035f;
    // Subtracting the smaller disc from the larger leaves just the rim. At the centre both are 1,
    // so the rim adds nothing and the faint 0.3 fill shows.
    const float rimCoverage = disc(x, y, outer, soft) - disc(x, y, outer - rim, soft);
    return std::max(rimCoverage, 0.3f * disc(x, y, outer - rim, soft));
}

float touchDisc(float x, float y) { return disc(x, y, 0.48f, 1.5f / 128); }

}  // namespace

void addHudSprites() {
    // The flag lasts as long as the process, so calling this again, for instance from a later
    // scene, adds no duplicates.
    static bool added = false;
    if (added) return;
    added = true;
    addSprite(kCrosshairSprite, 64, crosshair);
    addSprite(kScopeOverlaySprite, 512, scope);
    addSprite(kHitMarkerSprite, 64, hitMarker);
    addSprite(kVignetteSprite, 128, vignette);
    addSprite(kArrowSprite, 64, arrow);
    addSprite(kTouchRingSprite, 128, touchRing);
    addSprite(kTouchDiscSprite, 128, touchDisc);
}

}  // namespace game
