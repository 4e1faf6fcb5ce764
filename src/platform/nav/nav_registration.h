#pragma once
// Registers the navigation component types (NavMeshAgent, NavMeshObstacle, PathFollower) and their
// settings.
namespace eng {
void registerNavTypes();
}
