/*
 * Turns one image into quads or triangles appended to a draw list, with the builder chosen by the
 * image's type. Simple and filled images take the same fractions of the screen rectangle and of
 * the sprite's uv rectangle, so a partial fill reveals the picture instead of squeezing it. Sliced
 * images cut the two rectangles separately, which lets the borders keep their own scale while the
 * middle stretches. No texture or stencil state is set here; that is left to the caller.
 */
#include "platform/ui/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/mathf.h"

namespace eng {
namespace {

// A point given as fractions (0..1) of a rectangle.
Vec2 at(const Rect& r, Vec2 f) { return {r.x + r.width * f.x, r.y + r.height * f.y}; }

void appendSliced(const Sprite& sprite, const Rect& px, Color32 color, float scale, UiDrawList& out) {
    // Border widths on screen, shrunk together when the rectangle is too small for both.
    float l = sprite.border.x * scale, b = sprite.border.y * scale, r = sprite.border.z * scale, t = sprite.border.w * scale;
    // With l = 30, r = 10 and a width of 20, k is 0.5 and the borders become 15 and 5, so the
    // inner cuts meet instead of crossing.
    if (l + r > px.width && l + r > 0) {
        const float k = px.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > px.height && b + t > 0) {
        const float k = px.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {px.x, px.x + l, px.xMax() - r, px.xMax()};
    const float ys[4] = {px.y, px.y + b, px.yMax() - t, px.yMax()};
    const Rect& uv = sprite.uv;
    // The uv cuts use the unscaled borders, so corners shrunk on screen show their whole picture
    // smaller. A 10 pixel border on a 40 pixel sprite cuts a quarter into the uv width.
    const float us[4] = {uv.x, uv.x + uv.width * sprite.border.x / sprite.pixelSize.x,
                         uv.xMax() - uv.width * sprite.border.z / sprite.pixelSize.x, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * sprite.border.y / sprite.pixelSize.y,
                         uv.yMax() - uv.height * sprite.border.w / sprite.pixelSize.y, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Drops cells without area, such as the left column of a sprite whose left border is
            // 0.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            out.addQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, color);
        }
}

void appendLinearFill(const Image& image, const Sprite& sprite, const Rect& px, Color32 color, UiDrawList& out) {
    const float f = image.fillAmount();
    const bool horizontal = image.fillMethod == FillMethod::Horizontal;
    const bool fromFar = image.fillOrigin == 1;
    Vec2 lo{0, 0}, hi{1, 1};
    // The references pick the axis to shorten; the other one keeps its full 0 to 1. At f = 0.25
    // the span is 0 to 0.25, or 0.75 to 1 from the far end.
    float& start = horizontal ? lo.x : lo.y;
    float& end = horizontal ? hi.x : hi.y;
    if (fromFar) start = 1 - f;
    else end = f;
    out.addQuad(at(px, lo), at(px, hi), {at(sprite.uv, lo).x, at(sprite.uv, lo).y, sprite.uv.width * (hi.x - lo.x),
                                         sprite.uv.height * (hi.y - lo.y)},
                color);
}

// Where the ray from the centre at `degrees` leaves the unit square, as fractions of it.
Vec2 squareEdge(float degrees) {
    const float a = degrees * mathf::kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Stretches the direction until its larger component reaches a side: 0 degrees gives (1, 0.5),
    // and 45 degrees gives a reach of about 0.707 and the corner (1, 1).
    const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return {0.5f + d.x * reach, 0.5f + d.y * reach};
}

void appendRadialFill(const Image& image, const Sprite& sprite, const Rect& px, Color32 color, UiDrawList& out) {
    const float sweep = image.fillAmount() * 360.0f;
    if (sweep <= 0) return;
    static constexpr float kStartAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStartAngles[std::clamp(image.fillOrigin, 0, 3)];
    const float turn = image.fillClockwise ? -1.0f : 1.0f;
    // Distances along the sweep: its ends and every square corner passed on the way.
    std::vector<float> stops{0};
    // Corners lie at 45 degrees plus multiples of 90, and this is the distance to the first,
    // brought into (0, 90]. fmod keeps the dividend's sign: counter-clockwise from 180, 45 - 180 =
    // -135 leaves -45, and adding 90 gives 45.
    float firstCorner = std::fmod(turn < 0 ? start - 45.0f : 45.0f - start, 90.0f);
    if (firstCorner <= 0) firstCorner += 90.0f;
    // A sweep of 180 from the bottom gets the stops 0, 45, 135 and 180, thus three triangles.
    // Without the corner stops a triangle's outer edge would cut across the corner.
    for (float s = firstCorner; s < sweep; s += 90.0f) stops.push_back(s);
    stops.push_back(sweep);

    auto vertex = [&](Vec2 f) { return UiVertex{at(px, f), at(sprite.uv, f), color}; };
    const UiVertex centre = vertex({0.5f, 0.5f});
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        out.addTriangle(centre, vertex(squareEdge(start + turn * stops[i])), vertex(squareEdge(start + turn * stops[i + 1])));
}

}  // namespace

void appendImageGeometry(const Image& image, const Sprite& sprite, const Rect& pixels, Color32 color,
                         float pixelsPerSpritePixel, UiDrawList& out) {
    switch (image.type) {
        case ImageType::Simple:
            return out.addQuad(pixels.min(), pixels.max(), sprite.uv, color);
        case ImageType::Sliced:
            return appendSliced(sprite, pixels, color, pixelsPerSpritePixel, out);
        case ImageType::Filled:
            // Other fill methods go to the linear fill, which treats whatever is not Horizontal as
            // vertical.
            if (image.fillMethod == FillMethod::Radial360) return appendRadialFill(image, sprite, pixels, color, out);
            return appendLinearFill(image, sprite, pixels, color, out);
    }
}

}  // namespace eng
