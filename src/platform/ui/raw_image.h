#pragma once
// A UI element that shows a texture as it is, stretched over its rectangle: a camera's render target (a
// map) or a run-time texture, through `uvRect` (the part of the texture shown; a negative width or
// height flips it). With neither texture it draws its plain colour.
#include <memory>

#include "platform/math/geometry.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace eng {

class RawImage : public Graphic {
public:
    RenderTexturePtr renderTexture;  // wins over `texture`
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void addShapes(const UiShapeContext& context) const override;
};

}  // namespace eng
