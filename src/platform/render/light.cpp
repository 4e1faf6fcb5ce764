/*
 * Lists each light while it is enabled and holds the single, lazily created render settings.
 */
#include "platform/render/light.h"

#include "platform/render/enabled_list.h"

namespace eng {

void Light::onEnable() { detail::addEnabled(this); }
void Light::onDisable() { detail::removeEnabled(this); }

RenderSettings& renderSettings() {
    static RenderSettings settings;
    return settings;
}

}  // namespace eng
