#pragma once
// VirtualCamera: a place the real camera can be put — a shot of a cut-scene, a fixed security-camera view.
// It never draws; a CameraBrain on the real camera shows the live one (the highest priority among the
// enabled ones, the most recently enabled on a tie) and blends between them as they change.
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

class World;

// What a camera shows: where it is, where it looks and how wide.
struct CameraPose {
    Vec3 position;
    Quat rotation = Quat::identity();
    float fieldOfView = 60;
};

// Position and field of view in a straight line, rotation along the shortest arc; t in 0..1.
CameraPose blendCameraPoses(const CameraPose& from, const CameraPose& to, float t);

class VirtualCamera : public Component {
public:
    int priority = 10;
    // Turns the camera toward this object's position (plus lookAtOffset in world axes); empty: the camera
    // keeps its own object's rotation.
    Ref<GameObject> lookAt;
    Vec3 lookAtOffset;
    float fieldOfView = 60;  // vertical, degrees

    void onEnable() override;
    void onDisable() override;
    void onValidate() override;

    CameraPose pose() const;
    // The live camera of a world, or null when none is enabled.
    static VirtualCamera* live(const World* world);

private:
    uint64_t enabledSerial_ = 0;
};

}  // namespace eng
