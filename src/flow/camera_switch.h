#pragma once
// CameraSwitch: steps through a set of objects (cameras of a showcase), keeping exactly one active and
// its name on a label.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class CameraSwitch : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> objects;
    eng::Ref<eng::Text> text;
    int m_CurrentActiveObject = 0;

    void onEnable() override;
    // The next object (after the last, the first) becomes the only active one.
    void NextCamera();

private:
    void showName() const;
};

}  // namespace game
