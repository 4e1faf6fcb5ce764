/*
 * Tells the engine's type registry about the music, sound and debug types. Each entry pairs a text
 * name with a member pointer, so the engine can look up settings and call methods by name. The
 * compiler checks the pointers but not the strings, so renaming a C++ member leaves its registered
 * name as it was.
 */
#include "flow/flow_types.h"

#include "flow/audio_manager.h"
#include "flow/bg_music_script.h"
#include "flow/debug_module.h"
#include "flow/ui_sounds.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/asset.h"
#include "platform/scene/type_info.h"

namespace game {

void registerFlowTypes() {
    eng::registerAsset<DebugModule>("DebugModule").field<&DebugModule::isshowlog>("isshowlog");
    // A record groups plain values under one name; Sound is registered this way, while the classes
    // below go through registerType.
    eng::registerRecord<Sound>("Sound")
        .field<&Sound::name>("name")
        .field<&Sound::clip>("clip")
        .field<&Sound::volume>("volume")
        .field<&Sound::loop>("loop")
        .field<&Sound::source>("source");
    // The names repeat the members' spelling exactly, "GameplayeMusic" and the leading underscores
    // included. The private source_ is left out, since awake looks it up, and so is the static
    // Instance, which awake sets.
    eng::registerType<BGMUSICScript>("BGMUSICScript")
        .field<&BGMUSICScript::BGVolume>("BGVolume")
        .field<&BGMUSICScript::debugcustom>("debugcustom")
        .field<&BGMUSICScript::MuteBG>("MuteBG")
        .field<&BGMUSICScript::GameplayeMusic>("GameplayeMusic")
        .field<&BGMUSICScript::MenuMusic>("MenuMusic")
        .field<&BGMUSICScript::_GameMusic>("_GameMusic")
        .field<&BGMUSICScript::_MenuMusic>("_MenuMusic")
        .field<&BGMUSICScript::gameplaySceneName>("gameplaySceneName")
        .field<&BGMUSICScript::menuSceneName>("menuSceneName")
        .field<&BGMUSICScript::check>("check")
        .method<&BGMUSICScript::SceneSounds>("SceneSounds")
        .method<&BGMUSICScript::Shuffle>("Shuffle")
        .method<&BGMUSICScript::StopMusic>("StopMusic")
        .method<&BGMUSICScript::SoundBGVolumeChange>("SoundBGVolumeChange")
        .method<&BGMUSICScript::SaveMusicValue>("SaveMusicValue")
        .method<&BGMUSICScript::BGSoundMuteUnmute>("BGSoundMuteUnmute")
        .method<&BGMUSICScript::Unmute>("Unmute")
        .method<&BGMUSICScript::ResetCheck>("ResetCheck");
    eng::registerType<AudioManager>("AudioManager")
        .field<&AudioManager::SoundVolume>("SoundVolume")
        .field<&AudioManager::debugcustom>("debugcustom")
        .field<&AudioManager::MuteUI>("MuteUI")
        .field<&AudioManager::sounds>("sounds")
        .method<&AudioManager::play>("play")
        .method<&AudioManager::SoundUIVolumeChange>("SoundUIVolumeChange")
        .method<&AudioManager::SaveSoundValue>("SaveSoundValue")
        .method<&AudioManager::SoundMuteUnmute>("SoundMuteUnmute")
        .method<&AudioManager::SoundVol>("SoundVol");
    // Only a method is exposed here; no settings are registered for this type.
    eng::registerType<UISounds>("UISounds").method<&UISounds::PlayUISound>("PlayUISound");
}

}  // namespace game
