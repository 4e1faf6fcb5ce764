/*
 * Binds C++ types and their members to string names in the engine's type registry. Records are
 * registered first, then the components, and the clip-event sink gets its methods from a table of
 * names. Each name is a literal separate from the member it stands for, so renaming a member in
 * C++ leaves the registered name unchanged.
 */
#include "render/render_types.h"

#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"
#include "render/city_block.h"
#include "render/clip_event_sink.h"
#include "render/scene_atmosphere.h"

namespace game {

void registerRenderGameTypes() {
    eng::registerRecord<CityBuilding>("CityBuilding")
        .field<&CityBuilding::center>("center")
        .field<&CityBuilding::size>("size")
        .field<&CityBuilding::height>("height")
        .field<&CityBuilding::color>("color")
        .field<&CityBuilding::windowRows>("windowRows");
    eng::registerRecord<CityBox>("CityBox")
        .field<&CityBox::center>("center")
        .field<&CityBox::size>("size")
        .field<&CityBox::color>("color");
    eng::registerType<CityBlock>("CityBlock")
        .field<&CityBlock::palette>("palette")
        .field<&CityBlock::windowColor>("windowColor")
        .field<&CityBlock::buildings>("buildings")
        .field<&CityBlock::boxes>("boxes");
    auto sink = eng::registerType<ClipEventSink>("ClipEventSink");
    // Every name leads to the same empty handler, so taking one more clip event needs only another
    // entry in kHumanoidClipEvents.
    for (const char* event : kHumanoidClipEvents) sink.method<&ClipEventSink::ignore>(event);
    eng::registerType<SceneAtmosphere>("SceneAtmosphere")
        .field<&SceneAtmosphere::ambientLight>("ambientLight")
        .field<&SceneAtmosphere::fog>("fog")
        .field<&SceneAtmosphere::fogColor>("fogColor")
        .field<&SceneAtmosphere::fogStart>("fogStart")
        .field<&SceneAtmosphere::fogEnd>("fogEnd");
}

}  // namespace game
