#pragma once
// The two audio volumes kept in the preference store, with their defaults for a fresh install.
namespace game {

inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr float kDefaultMusicVolume = 0.3f;
inline constexpr const char* kSoundVolumeKey = "SoundVolume";
inline constexpr float kDefaultSoundVolume = 0.7f;
// What the managers' mute steps set when their mute switch is off.
inline constexpr float kUnmutedVolume = 0.5f;

float storedMusicVolume();
void storeMusicVolume(float volume);
float storedSoundVolume();
void storeSoundVolume(float volume);

}  // namespace game
