/*
 * Makes the navigation components known to the type registry, tying each listed member to a
 * string. The string is what the registry sees, so renaming a C++ member leaves the registered
 * name unchanged, while editing a string changes the name that data has to use. A new setting that
 * should be reachable by name needs its own entry here.
 */
#include "platform/nav/nav_registration.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_static.h"
#include "platform/nav/path_follower.h"
#include "platform/scene/type_info.h"

namespace eng {

void registerNavTypes() {
    registerEnum<NavObstacleShape>("NavObstacleShape",
                                   {{"Cylinder", NavObstacleShape::Cylinder}, {"Box", NavObstacleShape::Box}});
    // Fields keep their C++ spelling, but methods are registered with a capital first letter:
    // resetPath becomes "ResetPath".
    registerType<NavMeshAgent>("NavMeshAgent")
        .field<&NavMeshAgent::speed>("speed")
        .field<&NavMeshAgent::angularSpeed>("angularSpeed")
        .field<&NavMeshAgent::acceleration>("acceleration")
        .field<&NavMeshAgent::radius>("radius")
        .field<&NavMeshAgent::height>("height")
        .field<&NavMeshAgent::avoidancePriority>("avoidancePriority")
        .field<&NavMeshAgent::stoppingDistance>("stoppingDistance")
        .field<&NavMeshAgent::autoBraking>("autoBraking")
        .field<&NavMeshAgent::updatePosition>("updatePosition")
        .field<&NavMeshAgent::updateRotation>("updateRotation")
        .field<&NavMeshAgent::areaMask>("areaMask")
        .method<&NavMeshAgent::resetPath>("ResetPath");
    // Only the settings are listed. The system pointer, crowd indices and last positions are
    // runtime state and stay out of the registry.
    registerType<NavMeshObstacle>("NavMeshObstacle")
        .field<&NavMeshObstacle::shape>("shape")
        .field<&NavMeshObstacle::center>("center")
        .field<&NavMeshObstacle::radius>("radius")
        .field<&NavMeshObstacle::height>("height")
        .field<&NavMeshObstacle::size>("size");
    registerType<NavigationStatic>("NavigationStatic").field<&NavigationStatic::area>("area");
    registerType<NavMeshSurface>("NavMeshSurface").field<&NavMeshSurface::scene>("scene");
    // A target and a method name the call; it is registered as a record, like NavBuildSettings,
    // and not as a component type.
    registerRecord<PathEndCall>("PathEndCall").field<&PathEndCall::target>("target").field<&PathEndCall::method>("method");
    registerType<PathFollower>("PathFollower")
        .field<&PathFollower::waypoints>("waypoints")
        .field<&PathFollower::speed>("speed")
        .field<&PathFollower::loop>("loop")
        .field<&PathFollower::faceMovement>("faceMovement")
        .field<&PathFollower::onPathEnd>("onPathEnd")
        .method<&PathFollower::startMove>("StartMove")
        .method<&PathFollower::pause>("Pause")
        .method<&PathFollower::resume>("Resume")
        .method<&PathFollower::stop>("Stop");
}

}  // namespace eng
