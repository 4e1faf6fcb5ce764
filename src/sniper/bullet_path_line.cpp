/*
 * Keeps the path points in a list and repeats each change in the object's LineRenderer if it has
 * one. New points go in at the renderer's own count, so clearing has to reset both.
 */
#include "sniper/bullet_path_line.h"

#include "platform/render/line_renderer.h"
#include "platform/scene/object.h"

namespace game {

void BulletPathLine::reserve(std::size_t capacity) { m_points.reserve(capacity); }

void BulletPathLine::addPoint(eng::Vec3 point) {
    m_points.push_back(point);
    if (eng::LineRenderer* line = gameObject().getComponent<eng::LineRenderer>()) {
        const int index = line->positionCount();
        line->setPositionCount(index + 1);
        line->setPosition(index, point);
    }
}

void BulletPathLine::clearPoints() {
    m_points.clear();
    if (eng::LineRenderer* line = gameObject().getComponent<eng::LineRenderer>()) line->setPositionCount(0);
}

}  // namespace game
