#pragma once
// GameManagerAndUI: the HUD controller on the play scene's HUD canvas. It holds the scene's touch-mode
// switch `IsMobile` (read by the input hub, the locomotion and the camera rig) and, each frame, shows the
// player's state: the crosshair scaled with the weapon's spread, the scope overlay, the weapon name and
// ammunition, the health bar, the touch panels for walking or driving, the interaction prompt; it hides
// the whole HUD on death or on F2. The pause menu's buttons call its pause, resume, main-menu, restart
// and quit actions. It only reads the player and the weapon, never writes them.
//
// Every reference is optional: a feature whose UI element is missing skips that element.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/graphic.h"

namespace game {

class PauseMenu;
class ThirdPersonController;
class Touchfield;

class GameManagerAndUI : public eng::Component {
public:
    eng::Ref<ThirdPersonController> PlayerCharacter;  // empty at start: the scene's first player controller
    bool IsMobile = false;  // touch mode (true) or keyboard-and-mouse mode (false)
    bool HiddenAllUiWhenDie = false;
    bool HiddenUIWhenPressF2 = false;
    eng::Ref<eng::GameObject> All_UI;                     // root of the whole HUD
    eng::Ref<eng::GameObject> MobileUIPanel;              // root of all touch controls
    eng::Ref<eng::GameObject> MobileButtonsPanel;         // touch controls for walking
    eng::Ref<eng::GameObject> MobileButtonsDrivingPanel;  // touch controls for driving
    eng::Ref<eng::GameObject> PausePanel;
    bool ShowInteractText = false;
    eng::Ref<eng::Text> InteractText;
    eng::Ref<Touchfield> MobileTouchfield;  // the look field on the object named "Touch", set at start
    bool ControlMobilePanels = false;       // true 0.1 s after start: the touch-panel pass runs from then on
    bool ScaleCrosshairWithPrecision = false;
    bool HiddenWhenDriving = false;
    eng::Ref<eng::Image> Crosshair;
    float CrosshairSensibility = 0.15f;  // growth per unit of weapon spread (times 3)
    eng::Vec3 CrosshairStartSize{1, 1, 1};
    float CurrentSize = 1;
    eng::Ref<eng::Image> Scope;  // full-screen scope overlay
    bool DisplayWeaponInformation = false;
    eng::Ref<eng::Text> WeaponName;
    eng::Ref<eng::Text> BulletsCount;
    bool DisplayHeatlhBar = false;
    eng::Ref<eng::Image> HealthBar;  // filled image: fill 0..1 is the player's health

    static constexpr float kMobilePanelsDelay = 0.1f;  // seconds of game time after start
    static constexpr const char* kTouchObjectName = "Touch";

    // On a touch screen the scene plays in touch mode whatever it was authored with; this runs before any
    // start, so the input hub, the locomotion and the camera rig all see the same mode.
    void awake() override;
    void start() override;
    void update() override;

    // The per-frame passes, in the order update runs them (health and panels between).
    void ControllCrosshair();
    void DisplayWeaponInfo();
    void DisplayHealth();
    void MobileUI();
    void enable_mobile_panels_controll() { ControlMobilePanels = true; }

    // Pause-menu actions. With a PauseMenu toggle on the pause panel, pausing goes through it (it keeps
    // the time scale and listener volume and restores both); without one the time scale is 0 and then 1.
    void PauseGame();
    void Resume();
    void MainMenu();
    void Restart();
    void QuitGame();

private:
    ThirdPersonController* player() const;
    PauseMenu* pauseToggle() const;
    void leavePause();
    void leaveTo(int buildIndex);
    void hideOnDeathOrKey();
    void writeInteractionPrompt();
    eng::Sequence enableMobilePanelsLater();
};

}  // namespace game
