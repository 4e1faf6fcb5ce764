#pragma once
// The firing range's scoreboard: the scope's zero distance and the last few hits (distance from the
// rifle, kind of hit, energy, flight time), so a shot through a wall shows its way in and out; and a
// hit marker at the crosshair that flashes for a moment after each hit.
#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "sniper/ballistics/bullet_point.h"

#include <array>
#include <string>

namespace eng {
class Text;
}

namespace game {

class RangeHitReadout : public eng::Component {
public:
    eng::Ref<eng::Text> m_text;
    eng::Ref<eng::GameObject> m_hitMarker;
    float m_markerTime = 0.25f;  // real seconds the marker stays

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void onHit(const BulletPoint& point);
    void refresh();

    eng::EventToken m_hitSubscription = 0;
    eng::EventToken m_zeroSubscription = 0;
    static constexpr std::size_t kShownHits = 3;
    std::array<std::string, kShownHits> m_hits;  // newest first
    double m_markerHideAt = 0;  // unscaled time
};

}  // namespace game
