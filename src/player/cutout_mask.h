#pragma once
// CutoutMask: an image drawn only outside the mask above it, e.g. a dark overlay with a see-through hole
// (a tutorial spotlight). The hole is the shape of the nearest Mask among its parents: the cut-out makes
// that mask an inverted one, so everything under it draws where the mask's shape has not marked the
// stencil, and pointers pass only through the hole's outside.
#include "platform/ui/graphic.h"

namespace game {

class CutoutMask : public eng::Image {
public:
    void awake() override;
    void onValidate() override;

private:
    void invertEnclosingMask();
};

}  // namespace game
