/*
 * Makes the cut-scene types known to the type system, with the fields and methods that can be
 * reached by name. Components, plain records and the Timeline asset each use their own kind of
 * registration. The strings are the keys that data files use, so changing one breaks existing data
 * even though the code still compiles.
 */
#include "platform/cinema/cinema_registration.h"

#include "platform/cinema/camera_brain.h"
#include "platform/cinema/timeline_director.h"
#include "platform/cinema/virtual_camera.h"
#include "platform/scene/type_info.h"

namespace eng {

void registerCinemaTypes() {
    registerType<VirtualCamera>("VirtualCamera")
        .field<&VirtualCamera::priority>("priority")
        .field<&VirtualCamera::lookAt>("lookAt")
        .field<&VirtualCamera::lookAtOffset>("lookAtOffset")
        .field<&VirtualCamera::fieldOfView>("fieldOfView");
    // After every other after-frame update, so the camera rig's placement is overridden while a virtual
    // camera is live.
    registerType<CameraBrain>("CameraBrain").field<&CameraBrain::blendTime>("blendTime").order(1000);
    // The element types of Timeline's `activations` and `calls` lists; a new member needs a line
    // here before data can set it.
    registerRecord<TimelineActivation>("TimelineActivation")
        .field<&TimelineActivation::path>("path")
        .field<&TimelineActivation::start>("start")
        .field<&TimelineActivation::end>("end");
    registerRecord<TimelineCall>("TimelineCall").field<&TimelineCall::path>("path").field<&TimelineCall::event>("event");
    registerAsset<Timeline>("Timeline")
        .field<&Timeline::length>("length")
        .field<&Timeline::loop>("loop")
        .field<&Timeline::transforms>("transforms")
        .field<&Timeline::activations>("activations")
        .field<&Timeline::calls>("calls");
    // The method names start with a capital, unlike the C++ ones, so a call by name has to say
    // "Play", not "play".
    registerType<TimelineDirector>("TimelineDirector")
        .field<&TimelineDirector::timeline>("timeline")
        .field<&TimelineDirector::playOnEnable>("playOnEnable")
        .method<&TimelineDirector::play>("Play")
        .method<&TimelineDirector::pause>("Pause")
        .method<&TimelineDirector::resume>("Resume")
        .method<&TimelineDirector::stop>("Stop");
}

}  // namespace eng
