#include "platform/app/engine_types.h"

#include "platform/app/demo_walker.h"
#include "platform/scene/type_info.h"

namespace eng {

void registerEngineTypes() {
    registerType<DemoWalker>("DemoWalker")
        .field<&DemoWalker::speed>("speed")
        .field<&DemoWalker::wander>("wander")
        .field<&DemoWalker::jumps>("jumps");
}

}  // namespace eng
