#pragma once
// CameraBrain: on the real camera's object, puts the camera where the live VirtualCamera is, after every
// other after-frame update (the player's camera rig included). When the live camera changes it blends
// from what the camera showed at that moment to the new one over blendTime seconds of game time, eased
// in and out; blendTime 0 cuts. With no virtual camera enabled it leaves the camera alone, so the rig
// owns it again.
#include "platform/cinema/virtual_camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

class CameraBrain : public Component {
public:
    float blendTime = 2.0f;

    void lateUpdate() override;
    void onValidate() override;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const;

private:
    CameraPose shown() const;  // the camera's pose now
    void show(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose blendFrom_;
    float blendElapsed_ = 0;
};

}  // namespace eng
