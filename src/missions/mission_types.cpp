/*
 * Describes the mission records and components to the engine's type registry, pairing each listed
 * member or method with a string name. registerMissionTypes is the entry point: it registers the
 * level record, the level controller and the scene-wide components, then calls the helper for the
 * objective pop-up and the trigger volumes, and last installs the minimap remover. The names are
 * strings apart from the C++ identifiers, so renaming a member in code leaves its registered name
 * as it was.
 */
#include "missions/mission_types.h"

#include "missions/agent_point.h"
#include "missions/check_layer.h"
#include "missions/check_point_script.h"
#include "missions/cut_scene_script.h"
#include "missions/game_handler.h"
#include "missions/level_trigger.h"
#include "missions/metro_level_controller.h"
#include "missions/minimap_bridge.h"
#include "missions/mission_complete_banner.h"
#include "missions/objective_handler.h"
#include "missions/play_mode_roots.h"
#include "missions/scene_controller.h"
#include "missions/simple_level_transition.h"
#include "missions/trigger_event.h"
#include "missions/trigger_message_script.h"
#include "missions/trigger_point.h"
#include "missions/ui_fade.h"
#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"

namespace game {

namespace {

// The objective pop-up and the trigger volumes of a level's chain.
void registerObjectiveAndTriggerTypes() {
    // TextOn, TextOff and popupClose are also the strings ObjectiveHandler passes to invoke for
    // its delayed steps, so a name changed here has to change there too.
    eng::registerType<ObjectiveHandler>("ObjectiveHandler")
        .field<&ObjectiveHandler::Instructions>("Instructions")
        .field<&ObjectiveHandler::Current_Instruction>("Current_Instruction")
        .field<&ObjectiveHandler::Text>("Text")
        .field<&ObjectiveHandler::popupImage>("popupImage")
        .method<&ObjectiveHandler::TextOn>("TextOn")
        .method<&ObjectiveHandler::TextOff>("TextOff")
        .method<&ObjectiveHandler::popupClose>("popupClose")
        .method<&ObjectiveHandler::Show_Objectives>("Show_Objectives");
    // TextIn and TextOut are settings as well as the state that FadeIn and FadeOut switch. With
    // both set at once the two steps cancel out and the opacity holds.
    eng::registerType<UI_Fade>("UI_Fade")
        .field<&UI_Fade::Canvas_Group>("Canvas_Group")
        .field<&UI_Fade::TextIn>("TextIn")
        .field<&UI_Fade::TextOut>("TextOut")
        .method<&UI_Fade::FadeIn>("FadeIn")
        .method<&UI_Fade::FadeOut>("FadeOut");
    // Only the image is a setting; the waits and the scene index are compile-time constants of
    // TriggerPoint.
    eng::registerType<TriggerPoint>("TriggerPoint").field<&TriggerPoint::fadeImage>("fadeImage");
    eng::registerType<LevelTrigger>("LevelTrigger")
        .field<&LevelTrigger::instruction>("instruction")
        .field<&LevelTrigger::nextPoint>("nextPoint")
        .field<&LevelTrigger::targetGirl>("targetGirl")
        .field<&LevelTrigger::image>("image");
    // `audioSource` is not listed because start overwrites it with the source found on its own
    // object. An instance whose IsTriggered begins as true ignores the player.
    eng::registerType<TriggerMessageScript>("TriggerMessageScript")
        .field<&TriggerMessageScript::IsTriggered>("IsTriggered")
        .field<&TriggerMessageScript::triggerInstruction>("triggerInstruction")
        .field<&TriggerMessageScript::missionObjects>("missionObjects");
    // An isTrigger that begins as true keeps the event from starting, since onTriggerEnter tests
    // it first.
    eng::registerType<TriggerEvent>("TriggerEvent")
        .field<&TriggerEvent::helicopter>("helicopter")
        .field<&TriggerEvent::firstEnemy>("firstEnemy")
        .field<&TriggerEvent::instruction>("instruction")
        .field<&TriggerEvent::isTrigger>("isTrigger");
    eng::registerType<CheckPointScript>("CheckPointScript").field<&CheckPointScript::triger>("triger");
    eng::registerType<AgentPoint>("AgentPoint")
        .field<&AgentPoint::briefcase>("briefcase")
        .field<&AgentPoint::weapon>("weapon")
        .field<&AgentPoint::missionTrigger>("missionTrigger")
        .field<&AgentPoint::talkingChar>("talkingChar")
        .field<&AgentPoint::triggerInstruction>("triggerInstruction")
        .field<&AgentPoint::isTriggered>("isTriggered");
    eng::registerType<CutSceneScript>("CutSceneScript")
        .field<&CutSceneScript::lookAtTarget>("lookAtTarget")
        .method<&CutSceneScript::OnTimeLine>("OnTimeLine");
    eng::registerType<CheckLayer>("CheckLayer").field<&CheckLayer::enemyLayer>("enemyLayer");
}

}  // namespace

void registerMissionTypes() {
    // Registered as a record, not as a component: it is the element type of the controller's
    // Metro_Levels list.
    eng::registerRecord<METRO_LevelInfo>("METRO_LevelInfo")
        .field<&METRO_LevelInfo::Level>("Level")
        .field<&METRO_LevelInfo::endPoint>("endPoint")
        .field<&METRO_LevelInfo::missionTargets>("missionTargets")
        .field<&METRO_LevelInfo::PlayerPosition>("PlayerPosition");
    // Early in the start order: the level number is settled before the level's objective text reads it.
    eng::registerType<Metro_LevelController>("Metro_LevelController")
        .field<&Metro_LevelController::Metro_Levels>("Metro_Levels")
        .field<&Metro_LevelController::player>("player")
        .field<&Metro_LevelController::Metro_Levelno>("Metro_Levelno")
        .field<&Metro_LevelController::gunTrigger>("gunTrigger")
        .field<&Metro_LevelController::countDestroies>("countDestroies")
        .field<&Metro_LevelController::ADS_Object>("ADS_Object")
        .method<&Metro_LevelController::ActivePlayer>("ActivePlayer")
        .method<&Metro_LevelController::ActiveLevel>("ActiveLevel")
        .method<&Metro_LevelController::DestroyItem>("DestroyItem")
        .method<&Metro_LevelController::ActiveAds>("ActiveAds")
        .order(-50);
    eng::registerType<GameHandler>("GameHandler")
        .field<&GameHandler::level_Index>("level_Index")
        .method<&GameHandler::SaveLevel>("SaveLevel");
    // ResetLevel has to keep this name, because SceneController passes the same string to invoke
    // and isInvoking for the reload after death. The player reference `pl` is looked up at start
    // and is not listed.
    eng::registerType<SceneController>("SceneController")
        .field<&SceneController::ResetLevelWhenPlayerDie>("ResetLevelWhenPlayerDie")
        .field<&SceneController::SecondsToReset>("SecondsToReset")
        .field<&SceneController::ExitGameWhenPressEsc>("ExitGameWhenPressEsc")
        .field<&SceneController::ResetLevelWhenPressP>("ResetLevelWhenPressP")
        .method<&SceneController::ResetLevel>("ResetLevel");
    // DesiredLevelName is "Hub" unless set otherwise, and it goes unchanged to loadScene.
    eng::registerType<SimpleLevelTransition>("SimpleLevelTransition")
        .field<&SimpleLevelTransition::DesiredLevelName>("DesiredLevelName");
    // The position in the list is the mode number, so reordering modeRoots changes which root a
    // mode opens.
    eng::registerType<PlayModeRoots>("PlayModeRoots").field<&PlayModeRoots::modeRoots>("modeRoots");
    // The three durations can replace the defaults of 0.3, 2.5 and 0.6 s. The elapsed time is
    // private and the sound name is a constant, so neither is listed.
    eng::registerType<MissionCompleteBanner>("MissionCompleteBanner")
        .field<&MissionCompleteBanner::Banner>("Banner")
        .field<&MissionCompleteBanner::Sound>("Sound")
        .field<&MissionCompleteBanner::FadeInSeconds>("FadeInSeconds")
        .field<&MissionCompleteBanner::HoldSeconds>("HoldSeconds")
        .field<&MissionCompleteBanner::FadeOutSeconds>("FadeOutSeconds");
    registerObjectiveAndTriggerTypes();
    // Until this has run, removeMinimapMarkersNow finds no remover and does nothing.
    installMinimapBridge();
}

}  // namespace game
