/*
 * Reads and writes the two volumes as floats, each under its own key with its own default. Values
 * pass through without being clamped.
 */
#include "flow/volume_prefs.h"

#include "platform/core/prefs.h"

namespace game {

float storedMusicVolume() { return eng::prefs().getFloat(kMusicVolumeKey, kDefaultMusicVolume); }
void storeMusicVolume(float volume) { eng::prefs().setFloat(kMusicVolumeKey, volume); }
float storedSoundVolume() { return eng::prefs().getFloat(kSoundVolumeKey, kDefaultSoundVolume); }
void storeSoundVolume(float volume) { eng::prefs().setFloat(kSoundVolumeKey, volume); }

}  // namespace game
