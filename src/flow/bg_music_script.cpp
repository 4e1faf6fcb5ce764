#include "flow/bg_music_script.h"

#include <string>

#include "flow/volume_prefs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace game {

namespace {

constexpr float kRedrawLockSeconds = 2;

// A uniformly drawn track, or none from an empty list (reported once at creation). The draw uses the
// audio stream, so the music never shifts a gameplay draw.
eng::AudioClipRef drawTrack(const std::vector<eng::AudioClipRef>& tracks) {
    if (tracks.empty()) return nullptr;
    const int pick = eng::engineRandom(eng::EngineStream::Audio).range(0, static_cast<int>(tracks.size()));
    return tracks[static_cast<std::size_t>(pick)];
}

}  // namespace

void BGMUSICScript::awake() {
    // A copy brought by a later scene load (the main menu again) removes itself before it can start a
    // second track over the kept one.
    if (BGMUSICScript* kept = Instance.get(); kept && kept != this) {
        gameObject().world()->destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().world()->keepAcrossLoads(gameObject());
    source_ = getComponent<eng::AudioSource>();
    if (!source_)
        eng::log::error("BGMUSICScript on \"" + gameObject().name() + "\" has no AudioSource; no music plays");
    if (MenuMusic.empty()) eng::log::warning("BGMUSICScript: MenuMusic holds no track; the menus stay silent");
    if (GameplayeMusic.empty())
        eng::log::warning("BGMUSICScript: GameplayeMusic holds no track; gameplay stays silent");
}

void BGMUSICScript::onEnable() { Shuffle(); }

void BGMUSICScript::onDestroy() {
    if (Instance.handle() == handle()) Instance.reset();
}

bool BGMUSICScript::isGameplayScene() const {
    const eng::SceneManager* scenes = eng::SceneManager::current();
    return scenes && scenes->activeSceneName() == gameplaySceneName;
}

void BGMUSICScript::SceneSounds() {
    eng::AudioSource* source = source_.get();
    if (!source) return;
    source->setClip(isGameplayScene() ? _GameMusic : _MenuMusic);
    if (source->isPlaying()) return;
    if (check == 1) {
        check = 2;
        Shuffle();  // its own SceneSounds only sets the clip and plays, the lock being on
        ResetCheck();
    }
    source->play();
}

void BGMUSICScript::Shuffle() {
    _GameMusic = drawTrack(GameplayeMusic);
    _MenuMusic = drawTrack(MenuMusic);
    BGSoundMuteUnmute();
    SoundBGVolumeChange(GetMusicValue());  // the stored volume wins over the mute step
    SceneSounds();
}

void BGMUSICScript::StopMusic() {
    if (eng::AudioSource* source = source_.get()) source->stop();
}

void BGMUSICScript::SoundBGVolumeChange(float Volume) {
    BGVolume = Volume;
    if (eng::AudioSource* source = source_.get()) source->volume = Volume;
    SaveMusicValue(Volume);
}

float BGMUSICScript::GetMusicValue() const { return storedMusicVolume(); }

void BGMUSICScript::SaveMusicValue(float Volume) { storeMusicVolume(Volume); }

void BGMUSICScript::BGSoundMuteUnmute() { BGVolume = MuteBG ? 0 : kUnmutedVolume; }

void BGMUSICScript::Unmute() { BGVolume = kUnmutedVolume; }

void BGMUSICScript::ResetCheck() { startSequence(unlockRedraw()); }

eng::Sequence BGMUSICScript::unlockRedraw() {
    co_await eng::waitRealSeconds(kRedrawLockSeconds);
    check = 1;
}

}  // namespace game
