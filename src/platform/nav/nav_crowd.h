#pragma once
// Private to the navigation package: the Detour crowd of a NavSystem.
#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/nav/nav_query_state.h"

namespace eng {
class NavMeshAgent;
}

namespace eng::detail {

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

struct NavCrowdState {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    const NavQueryState* query = nullptr;  // the system's own query, for moves the crowd does not make
    // The area masks of the crowd's filter slots, handed out as agents ask; slot 0 walks all areas.
    std::array<uint16_t, DT_CROWD_MAX_QUERY_FILTER_TYPE> slotMasks{0xFFFFu};
    int slotsUsed = 1;
    bool slotsFullWarned = false;

    // The filter slot that walks `areaMask`, set up on first use. When every slot is taken, slot 0 with
    // one warning.
    int filterSlot(uint32_t areaMask);
    const dtQueryFilter& filterFor(uint32_t areaMask) { return *crowd->getFilter(filterSlot(areaMask)); }
};

// The crowd settings of an agent, refreshed every frame so edited fields take effect.
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent, NavCrowdState& crowd);

}  // namespace eng::detail
