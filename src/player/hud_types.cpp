/*
 * Makes the HUD's component types known to the engine's type registry under string names, after
 * the HUD's pictures have been added. Each type gets its own chain of calls, and a link in the
 * chain pairs a string with a pointer to a field or method of that class. The compiler checks the
 * pointer but not the string, so a mistyped or swapped name still builds. Code and data that go by
 * name depend on the string, while C++ callers depend on the member.
 */
#include "player/hud_types.h"

#include "platform/audio/audio_clip_codec.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/scene/type_info.h"
#include "platform/ui/graphic.h"
#include "player/button_virtual.h"
#include "player/cutout_mask.h"
#include "player/fps_counter.h"
#include "player/game_manager_and_ui.h"
#include "player/hud_damage_cue.h"
#include "player/hud_end_point_marker.h"
#include "player/hud_hit_marker.h"
#include "player/hud_sprites.h"
#include "player/joystick_virtual.h"
#include "player/mobile_hud_animation.h"
#include "player/pixel_quality_scale.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"
#include "player/ui_menssenger_trigger.h"

namespace game {

// Works purely by side effect: it returns nothing and reports nothing, so a type left out here
// shows up only where something asks for it by name.
void registerHudTypes() {
    // The sprites come first, so the pictures are already in the UI texture store by the time the
    // first component type below becomes known. The call may be repeated, since the sprites are
    // added just once per process.
    addHudSprites();
    // The strings copy the members letter for letter, odd spellings such as "DisplayHeatlhBar" and
    // "enable_mobile_panels_controll" included. Changing a string changes the registered name even
    // though the member stays the same, so anything that uses the old name has to change with it.
    // The methods at the end of the chain are registered the same way as the fields, which makes
    // them reachable by name too.
    eng::registerType<GameManagerAndUI>("GameManagerAndUI")
        .field<&GameManagerAndUI::PlayerCharacter>("PlayerCharacter")
        .field<&GameManagerAndUI::IsMobile>("IsMobile")
        .field<&GameManagerAndUI::HiddenAllUiWhenDie>("HiddenAllUiWhenDie")
        .field<&GameManagerAndUI::HiddenUIWhenPressF2>("HiddenUIWhenPressF2")
        .field<&GameManagerAndUI::All_UI>("All_UI")
        .field<&GameManagerAndUI::MobileUIPanel>("MobileUIPanel")
        .field<&GameManagerAndUI::MobileButtonsPanel>("MobileButtonsPanel")
        .field<&GameManagerAndUI::MobileButtonsDrivingPanel>("MobileButtonsDrivingPanel")
        .field<&GameManagerAndUI::PausePanel>("PausePanel")
        .field<&GameManagerAndUI::ShowInteractText>("ShowInteractText")
        .field<&GameManagerAndUI::InteractText>("InteractText")
        .field<&GameManagerAndUI::MobileTouchfield>("MobileTouchfield")
        .field<&GameManagerAndUI::ControlMobilePanels>("ControlMobilePanels")
        .field<&GameManagerAndUI::ScaleCrosshairWithPrecision>("ScaleCrosshairWithPrecision")
        .field<&GameManagerAndUI::HiddenWhenDriving>("HiddenWhenDriving")
        .field<&GameManagerAndUI::Crosshair>("Crosshair")
        .field<&GameManagerAndUI::CrosshairSensibility>("CrosshairSensibility")
        .field<&GameManagerAndUI::CrosshairStartSize>("CrosshairStartSize")
        .field<&GameManagerAndUI::CurrentSize>("CurrentSize")
        .field<&GameManagerAndUI::Scope>("Scope")
        .field<&GameManagerAndUI::DisplayWeaponInformation>("DisplayWeaponInformation")
        .field<&GameManagerAndUI::WeaponName>("WeaponName")
        .field<&GameManagerAndUI::BulletsCount>("BulletsCount")
        .field<&GameManagerAndUI::DisplayHeatlhBar>("DisplayHeatlhBar")
        .field<&GameManagerAndUI::HealthBar>("HealthBar")
        .method<&GameManagerAndUI::enable_mobile_panels_controll>("enable_mobile_panels_controll")
        .method<&GameManagerAndUI::PauseGame>("PauseGame")
        .method<&GameManagerAndUI::Resume>("Resume")
        .method<&GameManagerAndUI::MainMenu>("MainMenu")
        .method<&GameManagerAndUI::Restart>("Restart")
        .method<&GameManagerAndUI::QuitGame>("QuitGame");
    // Only the settings and references are listed. The image lists that start() works out, such as
    // ImageButtons and _joystickimage, stay out because they are rebuilt from these references.
    // MobileButtons may be left empty, in which case start() collects the enabled buttons among
    // the children. RunButtonRight also acts as a switch: whether it resolves to an image decides
    // if released buttons ease their scale back.
    eng::registerType<MobileHUDAnimation>("MobileHUDAnimation")
        .field<&MobileHUDAnimation::SimulationSpeed>("SimulationSpeed")
        .field<&MobileHUDAnimation::NormalColor>("NormalColor")
        .field<&MobileHUDAnimation::PressedColor>("PressedColor")
        .field<&MobileHUDAnimation::NormalScale>("NormalScale")
        .field<&MobileHUDAnimation::PressedScale>("PressedScale")
        .field<&MobileHUDAnimation::Joystick>("Joystick")
        .field<&MobileHUDAnimation::RunButton>("RunButton")
        .field<&MobileHUDAnimation::RunButtonRight>("RunButtonRight")
        .field<&MobileHUDAnimation::PickupButton>("PickupButton")
        .field<&MobileHUDAnimation::MobileButtons>("MobileButtons");
    eng::registerType<PixelQualityScale>("PixelQualityScale")
        .field<&PixelQualityScale::ResolutionQuality>("ResolutionQuality");
    // TextPanel, TextTarget and TextToShow are separate entries, as are PlayerTag and
    // MessageFieldName, so each can be set on its own. The names keep the spelling "Menssage" in
    // both methods.
    eng::registerType<UIMenssengerTrigger>("UIMenssengerTrigger")
        .field<&UIMenssengerTrigger::TextPanel>("TextPanel")
        .field<&UIMenssengerTrigger::TextTarget>("TextTarget")
        .field<&UIMenssengerTrigger::TextToShow>("TextToShow")
        .field<&UIMenssengerTrigger::PlayerTag>("PlayerTag")
        .field<&UIMenssengerTrigger::MessageFieldName>("MessageFieldName")
        .field<&UIMenssengerTrigger::boxcollider>("boxcollider")
        .method<&UIMenssengerTrigger::ShowMenssage>("ShowMenssage")
        .method<&UIMenssengerTrigger::HideMenssage>("HideMenssage");
    eng::registerType<FPSCounter>("FPSCounter")
        .field<&FPSCounter::FPSText>("FPSText")
        .field<&FPSCounter::RefreshRate>("RefreshRate")
        .method<&FPSCounter::UpdateFrameRateOnScreen>("UpdateFrameRateOnScreen");
    // This is the one type here that names a base. The link ties it to eng::Image, and no fields
    // of its own are listed.
    eng::registerType<CutoutMask>("CutoutMask").base<eng::Image>();
    eng::registerType<HudHitMarker>("HudHitMarker")
        .field<&HudHitMarker::Marker>("Marker")
        .field<&HudHitMarker::HitAudio>("HitAudio")
        .field<&HudHitMarker::HitSound>("HitSound")
        .field<&HudHitMarker::ShowSeconds>("ShowSeconds");
    // "PlayerCharacter" is also a name in GameManagerAndUI and "EdgeMargin" one in
    // HudEndPointMarker. Each belongs to its own type's chain and points at a different class's
    // member, so setting one leaves the other alone.
    eng::registerType<HudDamageCue>("HudDamageCue")
        .field<&HudDamageCue::PlayerCharacter>("PlayerCharacter")
        .field<&HudDamageCue::Vignette>("Vignette")
        .field<&HudDamageCue::DamageDirection>("DamageDirection")
        .field<&HudDamageCue::LowHealth>("LowHealth")
        .field<&HudDamageCue::VignetteMaxAlpha>("VignetteMaxAlpha")
        .field<&HudDamageCue::FlashSeconds>("FlashSeconds")
        .field<&HudDamageCue::ThreatTag>("ThreatTag")
        .field<&HudDamageCue::ThreatRange>("ThreatRange")
        .field<&HudDamageCue::EdgeMargin>("EdgeMargin");
    // The player reference is called "Player" here but "PlayerCharacter" in HudDamageCue and
    // GameManagerAndUI, so the names can't be swapped between these types.
    eng::registerType<HudEndPointMarker>("HudEndPointMarker")
        .field<&HudEndPointMarker::Arrow>("Arrow")
        .field<&HudEndPointMarker::Distance>("Distance")
        .field<&HudEndPointMarker::Player>("Player")
        .field<&HudEndPointMarker::HeightAboveEndPoint>("HeightAboveEndPoint")
        .field<&HudEndPointMarker::EdgeMargin>("EdgeMargin");
}

}  // namespace game
