#pragma once
// The resolution the 3D scene is drawn at. Phones draw the world below the screen's resolution to save
// fill rate; the UI always stays at the screen's full resolution. While a resolution is set, every
// camera's image is reduced to that share of the screen and stretched back onto its viewport before the
// UI goes on top.
namespace eng {

struct RenderResolution {
    int width = 0;
    int height = 0;
};

// Sizes below 1 are refused with one warning line (the old setting stays). A size equal to the screen's
// still passes through the reduction (a copy).
void setRenderResolution(int width, int height);
// Back to drawing the world at the screen's resolution.
void clearRenderResolution();
// The set resolution, or {0, 0} when none is set.
RenderResolution renderResolution();
// The size of a camera image of `viewportWidth` x `viewportHeight` pixels on a screen of
// `screenWidth` x `screenHeight` under the set resolution (each at least 1; the viewport itself when no
// resolution is set).
RenderResolution reducedImageSize(int viewportWidth, int viewportHeight, int screenWidth, int screenHeight);

}  // namespace eng
