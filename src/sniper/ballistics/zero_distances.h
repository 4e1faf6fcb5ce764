#pragma once
// The zero distances the scope offers and the one selected.
#include <vector>

namespace game {

struct ZeroDistances {
    std::vector<float> m_zeroDistances;  // metres
    int m_currentZeroDistanceIndex = 0;

    // The selected entry; an empty list or an index out of range logs an error and gives 0.
    float CurrentZeroDistance() const;
    // Step to the next (previous) entry. True when the selection moved, the cue for the zero-distance
    // changed event; at either end the index stays and nothing changes.
    bool CycleZeroDistanceUp();
    bool CycleZeroDistanceDown();
};

}  // namespace game
