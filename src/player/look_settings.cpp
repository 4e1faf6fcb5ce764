/*
 * Reads the look preferences afresh on each call and returns them by value, so a caller sees later
 * changes only by calling again.
 */
#include "player/look_settings.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace game {

LookSettings readLookSettings() {
    const eng::PreferenceStore& store = eng::prefs();
    LookSettings settings;
    const float sensitivity = store.getFloat(kLookSensitivityKey, kDefaultLookSensitivity);
    // The finite test is needed as well, since infinity would pass the comparison with zero.
    if (std::isfinite(sensitivity) && sensitivity > 0) {
        settings.sensitivity = sensitivity;
    } else {
        eng::log::warning("LookSensitivity " + std::to_string(sensitivity) + " is not a positive number; using 1");
    }
    settings.invertY = store.getInt(kInvertLookKey, 0) != 0;
    return settings;
}

}  // namespace game
