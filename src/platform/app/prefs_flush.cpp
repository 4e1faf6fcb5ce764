/*
 * Flushes the preference store at three moments, ignoring the pause callback when it reports a
 * resume.
 */
#include "platform/app/prefs_flush.h"

#include "platform/core/prefs.h"

namespace eng {

void PrefsFlushSystem::onFrameEnd() { prefs().flushIfDirty(); }
void PrefsFlushSystem::onPause(bool paused) {
    if (paused) prefs().flushIfDirty();
}
void PrefsFlushSystem::onQuit() { prefs().flushIfDirty(); }

}  // namespace eng
