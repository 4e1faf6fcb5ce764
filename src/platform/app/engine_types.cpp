/*
 * Fills the type registry with the engine's components, subsystem by subsystem and then the two
 * app components registered directly here.
 */
#include "platform/app/engine_types.h"

#include "platform/app/demo_walker.h"
#include "platform/app/showcase_motion.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/cinema/cinema_registration.h"
#include "platform/minimap/minimap_types.h"
#include "platform/nav/nav_registration.h"
#include "platform/physics/physics_registration.h"
#include "platform/render/render_system.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_registration.h"

namespace eng {

void registerEngineTypes() {
    registerPhysicsTypes();
    registerRenderTypes();
    registerAudioTypes();
    registerNavTypes();
    registerUiTypes();
    registerAnimationTypes();
    registerCinemaTypes();
    registerMinimapTypes();
    // The strings are the names the registry knows the type and its fields by, separate from the
    // C++ identifiers. A registered value for jumps does not last, because DemoWalker::start()
    // overwrites it from the preferences.
    registerType<DemoWalker>("DemoWalker")
        .field<&DemoWalker::speed>("speed")
        .field<&DemoWalker::wander>("wander")
        .field<&DemoWalker::jumps>("jumps");
    registerType<ShowcaseMotion>("ShowcaseMotion")
        .field<&ShowcaseMotion::offset>("offset")
        .field<&ShowcaseMotion::duration>("duration");
}

}  // namespace eng
