#pragma once
// The points of a shot's in-game path line. The ballistics system adds a point per step while the shot
// flies and clears them when the line is hidden; a LineRenderer on the same object, when there is one,
// draws them.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

#include <cstddef>
#include <vector>

namespace game {

class BulletPathLine : public eng::Component {
public:
    std::vector<eng::Vec3> m_points;

    // Keeps room for `capacity` points, so a flight adds its points without allocating.
    void reserve(std::size_t capacity);
    void addPoint(eng::Vec3 point);
    void clearPoints();
};

}  // namespace game
