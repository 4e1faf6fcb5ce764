#pragma once
// The minimap: an orthographic camera above a followed object draws the city into a small texture that a
// round-masked RawImage shows in a corner of the HUD, with the markers' icons on top (minimap_icons.h).
// The camera's height is the map's zoom: the small map shows as many metres across as the camera is high,
// kept in the preference store under "MinimapCameraHeight". The map turns with the followed object's
// facing or stays north-up. The big map swaps the corner for a large north-up view with its own zoom.
// The camera's layer mask and flat shading (scene data) keep the map to a few cheap draws.
#include <string>

#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/raw_image.h"

namespace eng {

class GameObject;

inline constexpr const char* kMinimapHeightKey = "MinimapCameraHeight";

class Minimap : public Component {
public:
    Ref<GameObject> target;             // followed; empty: the first object tagged `targetTag`
    std::string targetTag = "Player";
    Ref<Camera> mapCamera;
    Ref<GameObject> smallMap;           // the corner map's panel
    Ref<RawImage> smallMapImage;
    Ref<GameObject> bigMap;             // the big map's panel, hidden until opened
    Ref<RawImage> bigMapImage;
    float defaultHeight = 120;          // metres, while the store has none
    float minHeight = 50;
    float maxHeight = 400;
    float zoomStep = 1.25f;             // each zoom divides or multiplies by it
    bool rotateWithTarget = true;
    int textureSize = 256;              // pixels of the small map's image
    float bigMapSize = 300;             // big map: metres from its centre to its top edge
    float minBigMapSize = 100;
    float maxBigMapSize = 1200;
    int bigMapTextureSize = 768;

    void awake() override;
    void lateUpdate() override;

    // Nearer (a lower camera) or farther, on whichever map is shown; the small map's height is stored.
    void ZoomIn() { zoom(1 / zoomStep); }
    void ZoomOut() { zoom(zoomStep); }
    void ShowBigMap(bool show);
    void ToggleBigMap() { ShowBigMap(!bigMapOpen_); }

    bool bigMapOpen() const { return bigMapOpen_; }
    float height() const { return height_; }
    const RenderTexturePtr& texture() const { return texture_; }

private:
    void zoom(float factor);
    void showPanels();
    GameObject* followed();

    float height_ = 0;
    bool bigMapOpen_ = false;
    RenderTexturePtr texture_;
};

}  // namespace eng
