/*
 * Emits one quad over the element's screen rectangle, using its own texture or else a white
 * sprite, with the context's alpha multiplied into the tint.
 */
#include "platform/ui/raw_image.h"

#include "platform/ui/ui_sprites.h"

namespace eng {

void RawImage::addShapes(const UiShapeContext& c) const {
    Color tint = color;
    tint.a *= c.alpha;
    Rect uv = uvRect;
    if (renderTexture || texture) {
        c.out.setRawState({renderTexture, texture}, c.stencil, c.stencilRef);
    } else {
        const Sprite& white = uiTextures().sprite("White");
        c.out.setState(white.textureId, c.stencil, c.stencilRef);
        // uvRect applies to the element's own texture, so the sprite's uv replaces it here.
        uv = white.uv;
    }
    c.out.addQuad(c.screenRect.min(), c.screenRect.max(), uv, toRGBA8(tint));
}

}  // namespace eng
