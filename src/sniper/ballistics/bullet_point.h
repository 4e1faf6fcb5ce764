#pragma once
// One record of a bullet's path: made for every hit of a shot, and for every step of a bullet-time
// check (the replay flies along them). Hit listeners and mission targets receive these.
#include "platform/math/vec.h"
#include "platform/scene/handle.h"

namespace game {

struct BulletPoint {
    enum class PointHitType { None = 0, Normal = 1, PenetrationIn = 2, PenetrationOut = 3, Ricochet = 4 };

    PointHitType m_hitType = PointHitType::None;
    eng::Vec3 m_origin;  // start of the step (for a penetration exit: the entry point)
    eng::Vec3 m_endPoint;  // the hit point (the step's end when nothing was hit)
    eng::Vec3 m_hitNormal;
    eng::Vec3 m_direction;  // the step's displacement
    eng::Vec3 m_velocity;  // in the bullet's firing frame: right, up, forward components
    eng::Handle m_hitTransform;  // the object struck; empty without a hit
    float m_kineticEnergy = 0;  // joules
    float m_travelTime = 0;  // seconds since the shot
    bool m_isPointAfterTargetHit = false;  // a bullet-time target had been found when the point was made
};

using PointHitType = BulletPoint::PointHitType;

}  // namespace game
