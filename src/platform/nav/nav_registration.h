#pragma once
// Registers the navigation component types (NavMeshAgent, NavMeshObstacle, PathFollower, NavigationStatic,
// NavMeshSurface) and their settings.
namespace eng {
void registerNavTypes();
}
