#pragma once
// The points of a shot's in-game path line. The line's drawing reads them; the ballistics system
// fills them while the shot flies and clears them when the line is hidden.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

#include <vector>

namespace game {

class BulletPathLine : public eng::Component {
public:
    std::vector<eng::Vec3> m_points;
};

}  // namespace game
