#pragma once
// Private to the navigation package: the Detour crowd of a NavSystem.
#include <DetourCrowd.h>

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
    dtQueryFilter filter;                   // all areas, as the crowd's default filter
};

// The crowd settings of an agent, refreshed every frame so edited fields take effect.
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent);

}  // namespace eng::detail
