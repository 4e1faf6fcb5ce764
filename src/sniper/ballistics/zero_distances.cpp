/*
 * Reads the selected zero distance and moves the selection one entry at a time, stopping at the
 * ends instead of wrapping around.
 */
#include "sniper/ballistics/zero_distances.h"

#include "platform/core/log.h"

#include <algorithm>
#include <string>

namespace game {

float ZeroDistances::CurrentZeroDistance() const {
    const auto count = static_cast<int>(m_zeroDistances.size());
    if (m_currentZeroDistanceIndex < 0 || m_currentZeroDistanceIndex >= count) {
        eng::log::error("Zero distance index " + std::to_string(m_currentZeroDistanceIndex) + " is outside the " +
                        std::to_string(count) + " zero distances, zero distance 0 used");
        return 0;
    }
    return m_zeroDistances[static_cast<std::size_t>(m_currentZeroDistanceIndex)];
}

bool ZeroDistances::CycleZeroDistanceUp() {
    const auto count = static_cast<int>(m_zeroDistances.size());
    ++m_currentZeroDistanceIndex;
    if (m_currentZeroDistanceIndex < count) return true;
    // With three entries, index 2 steps to 3, is pulled back to 2 and reports no move. For an
    // empty list count - 1 is -1, so the max rests the index at 0.
    m_currentZeroDistanceIndex = std::max(count - 1, 0);
    return false;
}

bool ZeroDistances::CycleZeroDistanceDown() {
    --m_currentZeroDistanceIndex;
    if (m_currentZeroDistanceIndex >= 0) return true;
    m_currentZeroDistanceIndex = 0;
    return false;
}

}  // namespace game
