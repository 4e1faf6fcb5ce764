/*
 * Advances an index through the listed objects, switches each one on or off to match it, and
 * copies the chosen object's name to the label. Enabling only refreshes the label; active states
 * change in NextCamera alone.
 */
#include "flow/camera_switch.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace game {

void CameraSwitch::onEnable() { showName(); }

void CameraSwitch::NextCamera() {
    if (objects.empty()) {
        eng::log::warning("CameraSwitch on \"" + gameObject().name() + "\": no objects to switch");
        return;
    }
    const int count = static_cast<int>(objects.size());
    // After the last one (or from an index the scene set out of range) back to the first.
    const bool hasNext = m_CurrentActiveObject >= 0 && m_CurrentActiveObject + 1 < count;
    // With three objects, index 1 goes to 2 and index 2 goes to 0.
    m_CurrentActiveObject = hasNext ? m_CurrentActiveObject + 1 : 0;
    for (int i = 0; i < count; ++i)
        if (eng::GameObject* o = objects[static_cast<size_t>(i)].get()) o->setActive(i == m_CurrentActiveObject);
    showName();
}

void CameraSwitch::showName() const {
    if (!text) return;
    // Checked here as well because onEnable may arrive with an index NextCamera has not yet
    // corrected.
    const bool inRange = m_CurrentActiveObject >= 0 && m_CurrentActiveObject < static_cast<int>(objects.size());
    const eng::GameObject* current = inRange ? objects[static_cast<size_t>(m_CurrentActiveObject)].get() : nullptr;
    if (!current) {
        eng::log::warning("CameraSwitch on \"" + gameObject().name() + "\": no object " +
                          std::to_string(m_CurrentActiveObject) + " to name");
        return;
    }
    text->text = current->name();
}

}  // namespace game
