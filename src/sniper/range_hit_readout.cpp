/*
 * Hit and zero-distance events both end in refresh, which rebuilds the whole text from the current
 * zero distance and the stored hit lines. onHit also shows the marker and sets the time at which
 * update hides it. The hit lines are kept as finished strings, so later movement of the rifle
 * doesn't change the distances already listed.
 */
#include "sniper/range_hit_readout.h"

#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <cstdio>
#include <utility>

namespace game {
namespace {

const char* hitTypeName(PointHitType type) {
    switch (type) {
        case PointHitType::None:
            return "None";
        case PointHitType::Normal:
            return "Normal";
        case PointHitType::PenetrationIn:
            return "PenetrationIn";
        case PointHitType::PenetrationOut:
            return "PenetrationOut";
        case PointHitType::Ricochet:
            return "Ricochet";
    }
    // Reached only by a value outside the listed cases.
    return "None";
}

// One line for a hit: "412 m  Ricochet  1254 J  0.61 s".
std::string describeHit(const BulletPoint& point, eng::Vec3 rifle) {
    char line[96];
    // snprintf cuts a line that is too long at the buffer's end and still terminates it.
    std::snprintf(line, sizeof line, "%.0f m  %s  %.0f J  %.2f s",
                  static_cast<double>(distance(point.m_endPoint, rifle)), hitTypeName(point.m_hitType),
                  static_cast<double>(point.m_kineticEnergy), static_cast<double>(point.m_travelTime));
    return line;
}

}  // namespace

void RangeHitReadout::onEnable() {
    m_hitSubscription =
        SniperAndBallisticsSystem::EAnyHit.subscribe(*this, [this](const BulletPoint& point) { onHit(point); });
    m_zeroSubscription = SniperAndBallisticsSystem::EZeroDistanceChanged.subscribe(*this, [this] { refresh(); });
    // Hidden on enabling, since update hides it only while this component runs.
    if (eng::GameObject* marker = m_hitMarker.get()) marker->setActive(false);
    refresh();
}

void RangeHitReadout::onDisable() {
    SniperAndBallisticsSystem::EAnyHit.unsubscribe(m_hitSubscription);
    SniperAndBallisticsSystem::EZeroDistanceChanged.unsubscribe(m_zeroSubscription);
    m_hitSubscription = m_zeroSubscription = 0;
}

void RangeHitReadout::update() {
    eng::GameObject* marker = m_hitMarker.get();
    // Unscaled time keeps the flash equally long when a replay slows the game clock.
    if (marker != nullptr && marker->activeSelf() && eng::Time::unscaledTime() >= m_markerHideAt)
        marker->setActive(false);
}

void RangeHitReadout::onHit(const BulletPoint& point) {
    const SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    const eng::GameObject* rifle = system != nullptr ? system->m_fireTransform.get() : nullptr;
    // Shifts from the back so that no line is overwritten before it has moved: A, B, C becomes a
    // free slot, A, B, and C is dropped.
    for (std::size_t i = kShownHits - 1; i > 0; --i) m_hits[i] = std::move(m_hits[i - 1]);
    // Without a system or a fire transform, the distance is measured from the world origin.
    m_hits[0] = describeHit(point, rifle != nullptr ? rifle->transform().position() : eng::Vec3{});
    if (eng::GameObject* marker = m_hitMarker.get()) {
        marker->setActive(true);
        // Another hit during the flash moves the deadline: with the default time, hits at 10.0 s
        // and 10.1 s keep the marker up until 10.35 s.
        m_markerHideAt = eng::Time::unscaledTime() + m_markerTime;
    }
    refresh();
}

void RangeHitReadout::refresh() {
    eng::Text* text = m_text.get();
    if (text == nullptr) return;
    const SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    char zero[48];
    // With no system or an empty list of zero distances the line reads "Zero 0 m", and
    // CurrentZeroDistance isn't called.
    std::snprintf(zero, sizeof zero, "Zero %.0f m", system != nullptr && !system->m_zeroDistances.empty()
                                                        ? static_cast<double>(system->CurrentZeroDistance())
                                                        : 0.0);
    text->text = std::string(zero) + "\nHits:";
    for (const std::string& hit : m_hits)
        if (!hit.empty()) text->text += "\n" + hit;
}

}  // namespace game
