#pragma once
// The icon layer of a map image: every active MinimapMarker drawn at its object's place on the map that
// `mapCamera` sees, as a rotated sprite. On a round map (`round`) markers outside sit on the rim, or are
// left out when they do not clamp; on a square one (the big map) markers outside are left out.
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace eng {

class MinimapMarker;

class MinimapIcons : public Graphic {
public:
    Ref<Camera> mapCamera;
    bool round = true;

    MinimapIcons() { raycastTarget = false; }
    void addShapes(const UiShapeContext& context) const override;

private:
    mutable std::vector<const MinimapMarker*> drawOrder_;  // this frame's markers, kept to reuse its storage
};

}  // namespace eng
