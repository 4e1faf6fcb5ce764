/*
 * Connects the main menu's widgets to the coin count, the stored volumes and the loading screen.
 * start() fills the widgets from the stored values; after that the slider callbacks carry changes
 * the other way, to the music or sound object when one exists and otherwise straight to the stored
 * volume. Leaving the menu goes through the loading screen's static record.
 */
#include "flow/main_menu_ui_handler.h"

#include <string>

#include "flow/bg_music_script.h"
#include "flow/audio_manager.h"
#include "flow/game_manager.h"
#include "flow/loading_handler.h"
#include "flow/menu_click.h"
#include "flow/menu_pages.h"
#include "flow/volume_prefs.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// Covers both an empty reference and an object without a slider; callers get null and skip their
// work.
eng::Slider* sliderOf(const eng::Ref<eng::GameObject>& object, const char* field) {
    eng::Slider* s = object ? object->getComponent<eng::Slider>() : nullptr;
    if (!s) eng::log::warning(std::string("MainMenuUIHandler: ") + field + " has no slider; skipped");
    return s;
}

}  // namespace

void MainMenuUIHandler::start() {
    if (Coinstxt) Coinstxt->text = std::to_string(GameManager::instance().getCoin());
    eng::Time::setTimeScale(1);
    if (BGMUSICScript* music = BGMUSICScript::Instance.get()) music->SceneSounds();
    if (eng::Slider* s = sliderOf(musicvolumeslider, "musicvolumeslider")) {
        s->setValue(storedMusicVolume());
        // Stores what the slider now holds rather than what was read, so the two agree even if the
        // slider adjusted the value.
        storeMusicVolume(s->value());
    }
    if (eng::Slider* s = sliderOf(soundvolumeslider, "soundvolumeslider")) {
        s->setValue(storedSoundVolume());
        storeSoundVolume(s->value());
    }
}

void MainMenuUIHandler::Play() {
    // Must come before the scene change is requested. openThroughLoadingScreen() does not touch
    // the delay, so 3 s stays in force for later changes until the field is written again.
    LoadingHandler::timedelay = kMenuLoadingSeconds;
    openThroughLoadingScreen(kModeSelectionBuildIndex, false);
}

void MainMenuUIHandler::ChangeMusicVolume() {
    eng::Slider* s = sliderOf(musicvolumeslider, "musicvolumeslider");
    if (!s) return;
    // Without a music object the value still has to be kept, or the next start() would put the old
    // one back.
    if (BGMUSICScript* music = BGMUSICScript::Instance.get())
        music->SoundBGVolumeChange(s->value());
    else
        storeMusicVolume(s->value());
}

void MainMenuUIHandler::ChangeSoundVolume() {
    eng::Slider* s = sliderOf(soundvolumeslider, "soundvolumeslider");
    if (!s) return;
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->SoundUIVolumeChange(s->value());
    else
        storeSoundVolume(s->value());
}

void MainMenuUIHandler::MoreGames() { openConfiguredPage("MoreGames"); }
void MainMenuUIHandler::Rateus() { openConfiguredPage("Rateus"); }
void MainMenuUIHandler::Privacy() { openConfiguredPage("Privacy"); }
void MainMenuUIHandler::Exit() { eng::requestQuit(); }
void MainMenuUIHandler::UIButtonClick() { playClickSound(); }

}  // namespace game
