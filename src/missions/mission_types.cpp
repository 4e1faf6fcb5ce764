#include "missions/mission_types.h"

#include "missions/game_handler.h"
#include "missions/metro_level_controller.h"
#include "missions/play_mode_roots.h"
#include "missions/scene_controller.h"
#include "missions/simple_level_transition.h"
#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"

namespace game {

void registerMissionTypes() {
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
    eng::registerType<SceneController>("SceneController")
        .field<&SceneController::ResetLevelWhenPlayerDie>("ResetLevelWhenPlayerDie")
        .field<&SceneController::SecondsToReset>("SecondsToReset")
        .field<&SceneController::ExitGameWhenPressEsc>("ExitGameWhenPressEsc")
        .field<&SceneController::ResetLevelWhenPressP>("ResetLevelWhenPressP")
        .method<&SceneController::ResetLevel>("ResetLevel");
    eng::registerType<SimpleLevelTransition>("SimpleLevelTransition")
        .field<&SimpleLevelTransition::DesiredLevelName>("DesiredLevelName");
    eng::registerType<PlayModeRoots>("PlayModeRoots").field<&PlayModeRoots::modeRoots>("modeRoots");
}

}  // namespace game
