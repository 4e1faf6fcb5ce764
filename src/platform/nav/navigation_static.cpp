/*
 * Checks a marker's area when it is validated and turns a value outside 0 to 15 into not walkable,
 * with a warning.
 */
#include "platform/nav/navigation_static.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace eng {

void NavigationStatic::onValidate() {
    if (area >= 0 && area < kNavAreaCount) return;
    log::warning("NavigationStatic on \"" + gameObject().name() + "\": area " + std::to_string(area) +
                 " is not 0.." + std::to_string(kNavAreaCount - 1) + "; made not walkable");
    area = kNavAreaNotWalkable;
}

}  // namespace eng
