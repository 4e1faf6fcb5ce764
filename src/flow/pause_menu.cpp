/*
 * Pauses by setting the time scale and listener volume to zero. OnMenuStatusChange() compares the
 * toggle with m_Paused and acts only when they differ.
 */
#include "flow/pause_menu.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace game {

void PauseMenu::awake() { m_MenuToggle = getComponent<eng::Toggle>(); }

void PauseMenu::MenuOn() {
    // Saved before the zeros are written. A second call while paused would save 0 for both, and
    // MenuOff() would then restore silence and a stopped clock; the m_Paused check in
    // OnMenuStatusChange() prevents that.
    m_TimeScaleRef = eng::Time::timeScale();
    m_VolumeRef = eng::AudioSystem::listenerVolume();
    eng::Time::setTimeScale(0);
    eng::AudioSystem::setListenerVolume(0);
    m_Paused = true;
}

void PauseMenu::MenuOff() {
    eng::Time::setTimeScale(m_TimeScaleRef);
    eng::AudioSystem::setListenerVolume(m_VolumeRef);
    m_Paused = false;
}

void PauseMenu::OnMenuStatusChange() {
    if (!m_MenuToggle) {
        eng::log::warning("PauseMenu on \"" + gameObject().name() + "\": no toggle; skipped");
        return;
    }
    const bool on = m_MenuToggle->isOn();
    if (on && !m_Paused)
        MenuOn();
    else if (!on && m_Paused)
        MenuOff();
}

}  // namespace game
