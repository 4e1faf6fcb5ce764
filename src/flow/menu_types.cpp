/*
 * Binds the menu components, their fields and their button methods to text names in the engine's
 * type registry. Each chain names one type and then attaches its members by pointer, so renaming a
 * member in C++ breaks the build here, while changing a string does not and only shows where that
 * name is used. Run-time state and static members of the types are mostly left out, since code
 * sets them.
 */
#include "flow/menu_types.h"

#include "flow/camera_switch.h"
#include "flow/level_reset.h"
#include "flow/level_selection_manager.h"
#include "flow/loading_handler.h"
#include "flow/main_menu_ui_handler.h"
#include "flow/menu_back_key.h"
#include "flow/menu_highlight.h"
#include "flow/menu_panel_switch.h"
#include "flow/menu_scene_loader.h"
#include "flow/mode_selection_manager.h"
#include "flow/pause_menu.h"
#include "flow/scene_and_url_loader.h"
#include "platform/scene/asset.h"
#include "platform/scene/type_info.h"

namespace game {

void registerMenuTypes() {
    // Both ad hooks are empty, yet start() and the fill callbacks name them in invoke(), so the
    // strings here and there have to match. The hand-off record is not bound:
    // openThroughLoadingScreen() and the menus write it directly.
    eng::registerType<LoadingHandler>("LoadingHandler")
        .field<&LoadingHandler::slider>("slider")
        .method<&LoadingHandler::LoadAds>("LoadAds")
        .method<&LoadingHandler::unloadAds>("unloadAds");
    eng::registerType<HighlightOutline>("HighlightOutline").field<&HighlightOutline::frame>("frame");
    // phase_ stays unbound because it is running state, which starts at 0 and returns there on
    // disable.
    eng::registerType<HighlightPulse>("HighlightPulse")
        .field<&HighlightPulse::amplitude>("amplitude")
        .field<&HighlightPulse::speed>("speed");
    // Show and Hide take no argument and each fixes one direction, which lets a plain button
    // callback use them; the shared setShown() stays private.
    eng::registerType<MenuPanelSwitch>("MenuPanelSwitch")
        .field<&MenuPanelSwitch::panel>("panel")
        .method<&MenuPanelSwitch::Show>("Show")
        .method<&MenuPanelSwitch::Hide>("Hide");
    // The last three methods do nothing but are bound all the same, so buttons that name them
    // still find a method. `instance` is absent because awake() fills it.
    eng::registerType<MainMenuUIHandler>("MainMenuUIHandler")
        .field<&MainMenuUIHandler::musicvolumeslider>("musicvolumeslider")
        .field<&MainMenuUIHandler::soundvolumeslider>("soundvolumeslider")
        .field<&MainMenuUIHandler::Coinstxt>("Coinstxt")
        .method<&MainMenuUIHandler::Play>("Play")
        .method<&MainMenuUIHandler::ChangeMusicVolume>("ChangeMusicVolume")
        .method<&MainMenuUIHandler::ChangeSoundVolume>("ChangeSoundVolume")
        .method<&MainMenuUIHandler::MoreGames>("MoreGames")
        .method<&MainMenuUIHandler::Rateus>("Rateus")
        .method<&MainMenuUIHandler::Privacy>("Privacy")
        .method<&MainMenuUIHandler::Exit>("Exit")
        .method<&MainMenuUIHandler::UIButtonClick>("UIButtonClick")
        .method<&MainMenuUIHandler::RemoveAds>("RemoveAds")
        .method<&MainMenuUIHandler::Settings>("Settings")
        .method<&MainMenuUIHandler::BackSettings>("BackSettings");
    // The order of `Modes` matters: Mode1btn() highlights entry 0 and Mode2btn() entry 1. The
    // chosen mode itself is static and set by those buttons.
    eng::registerType<ModeSelectionManager>("ModeSelectionManager")
        .field<&ModeSelectionManager::Modes>("Modes")
        .field<&ModeSelectionManager::coinstxt>("coinstxt")
        .field<&ModeSelectionManager::DebugCustom>("DebugCustom")
        .method<&ModeSelectionManager::Mode1btn>("Mode1btn")
        .method<&ModeSelectionManager::Mode2btn>("Mode2btn")
        .method<&ModeSelectionManager::Next>("Next")
        .method<&ModeSelectionManager::Back>("Back")
        .method<&ModeSelectionManager::UIButtonClick>("UIButtonClick");
    // The field "unlockLevel" and the method "UnlockLevel" differ only in the case of one letter,
    // so take care which of them a name refers to.
    eng::registerType<LevelSelectionManager>("LevelSelectionManager")
        .field<&LevelSelectionManager::debugModule>("debugModule")
        .field<&LevelSelectionManager::rootObject>("rootObject")
        .field<&LevelSelectionManager::isTestMode>("isTestMode")
        .field<&LevelSelectionManager::unlockLevel>("unlockLevel")
        .field<&LevelSelectionManager::Levels>("Levels")
        .field<&LevelSelectionManager::CoinsRewards>("CoinsRewards")
        .field<&LevelSelectionManager::MissionBriefing>("MissionBriefing")
        .field<&LevelSelectionManager::coin>("coin")
        .field<&LevelSelectionManager::Counteroflevel>("Counteroflevel")
        .method<&LevelSelectionManager::SelectedLevelNo>("SelectedLevelNo")
        .method<&LevelSelectionManager::UnlockLevel>("UnlockLevel")
        .method<&LevelSelectionManager::Next>("Next")
        .method<&LevelSelectionManager::Back>("Back")
        .method<&LevelSelectionManager::UIButtonClick>("UIButtonClick");
    // awake() replaces m_MenuToggle with the toggle on its own object, and MenuOn() overwrites the
    // two remembered values. Values supplied for those two therefore matter only if m_Paused is
    // already true when the toggle first goes off.
    eng::registerType<PauseMenu>("PauseMenu")
        .field<&PauseMenu::m_MenuToggle>("m_MenuToggle")
        .field<&PauseMenu::m_TimeScaleRef>("m_TimeScaleRef")
        .field<&PauseMenu::m_VolumeRef>("m_VolumeRef")
        .field<&PauseMenu::m_Paused>("m_Paused")
        .method<&PauseMenu::MenuOn>("MenuOn")
        .method<&PauseMenu::MenuOff>("MenuOff")
        .method<&PauseMenu::OnMenuStatusChange>("OnMenuStatusChange");
    // chosen_ is not bound, as it only carries a decision from update() to lateUpdate().
    eng::registerType<MenuBackKey>("MenuBackKey")
        .field<&MenuBackKey::onBack>("onBack")
        .field<&MenuBackKey::priority>("priority");
    // m_Go is bound as well as the template, so a scene that already has a menu can name it and
    // awake() then spawns no copy.
    eng::registerType<MenuSceneLoader>("MenuSceneLoader")
        .field<&MenuSceneLoader::menuUI>("menuUI")
        .field<&MenuSceneLoader::m_Go>("m_Go");
    eng::registerType<SceneAndURLLoader>("SceneAndURLLoader")
        .field<&SceneAndURLLoader::m_PauseMenu>("m_PauseMenu")
        .method<&SceneAndURLLoader::SceneLoad>("SceneLoad")
        .method<&SceneAndURLLoader::LoadURL>("LoadURL");
    eng::registerType<CameraSwitch>("CameraSwitch")
        .field<&CameraSwitch::objects>("objects")
        .field<&CameraSwitch::text>("text")
        .field<&CameraSwitch::m_CurrentActiveObject>("m_CurrentActiveObject")
        .method<&CameraSwitch::NextCamera>("NextCamera");
    // Bound by name alone, with no fields or methods.
    eng::registerType<LevelReset>("LevelReset");
}

}  // namespace game
