#pragma once
// The triangles of an Image inside its rectangle in pixels: simple, 9-sliced, or filled (horizontal,
// vertical or radial) to its fill amount.
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_sprites.h"

namespace eng {

// `pixelsPerSpritePixel` scales the sprite's slice borders to the screen.
void appendImageGeometry(const Image& image, const Sprite& sprite, const Rect& pixels, Color32 color,
                         float pixelsPerSpritePixel, UiDrawList& out);

}  // namespace eng
