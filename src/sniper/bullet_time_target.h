#pragma once
// Marks an object a shot may be replayed in bullet time for. A dead body switches its targets off.
#include "platform/scene/component.h"

namespace game {

class BulletTimeTarget : public eng::Component {
public:
    bool m_isActive = true;

    bool IsActive() const { return m_isActive; }
    void SetActivation(bool activate) { m_isActive = activate; }
};

}  // namespace game
