/*
 * Turns the state of the player and the weapon in use into what the HUD shows. Awake settles touch
 * mode, start finds the player and the look field, and update then runs the display passes, which
 * take their texts, sizes and fills from the plain functions in hud_rules. Two values carry over
 * from frame to frame: CurrentSize for the crosshair, and the health bar's own fill. The pause
 * actions run outside update; resuming and leaving for another scene both go through leavePause,
 * so a pause is undone the same way in either case.
 */
#include "player/game_manager_and_ui.h"

#include "flow/loading_handler.h"
#include "flow/pause_menu.h"
#include "platform/core/app_services.h"
#include "platform/core/touch_screen.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/hud_rules.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"
#include "weapons/weapon.h"

namespace game {
namespace {

constexpr int kModeSelectionBuildIndex = 2;

// The helpers below skip an empty reference, which is what lets the passes write to optional UI
// elements without checking each one.
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

template <class T>
void setActive(const eng::Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject().setActive(active);
}

template <class T>
void setText(const eng::Ref<T>& text, const std::string& value) {
    if (T* t = text.get()) t->text = value;
}

Weapon* weaponInUse(const ThirdPersonController& p) { return p.WeaponInUse.get(); }

}  // namespace

ThirdPersonController* GameManagerAndUI::player() const { return PlayerCharacter.get(); }

// Detection only switches touch mode on. Without a touch screen, IsMobile keeps the value set in
// the scene, so touch mode can still be used there.
void GameManagerAndUI::awake() {
    if (eng::touchScreen()) IsMobile = true;
}

void GameManagerAndUI::start() {
    if (eng::Image* crosshair = Crosshair.get()) {
        // The size the scene gave the crosshair is the rest size it shrinks back to. Only x is
        // used from here on, because the crosshair is scaled equally on its three axes.
        CrosshairStartSize = crosshair->transform().localScale();
        CurrentSize = CrosshairStartSize.x;
    }
    eng::World* world = gameObject().world();
    if (!PlayerCharacter && world) PlayerCharacter = world->findObjectOfType<ThirdPersonController>();
    startSequence(enableMobilePanelsLater());
    if (eng::GameObject* touch = world ? world->find(kTouchObjectName) : nullptr) {
        MobileTouchfield = touch->getComponent<Touchfield>();
        touch->setActive(IsMobile);  // the look field exists only in touch mode
    }
    // Keyboard play never shows the touch controls, not even for the moment before the panels are managed.
    if (!IsMobile) setActive(MobileUIPanel, false);
}

// Until this wait ends, ControlMobilePanels keeps its scene value, and while that is false
// MobileUI leaves the panels alone. The wait is in game time, so a time scale of 0 holds it up.
eng::Sequence GameManagerAndUI::enableMobilePanelsLater() {
    co_await eng::waitSeconds(kMobilePanelsDelay);
    enable_mobile_panels_controll();
}

void GameManagerAndUI::update() {
    ControllCrosshair();
    DisplayWeaponInfo();
    DisplayHealth();
    MobileUI();
    hideOnDeathOrKey();
    writeInteractionPrompt();
}

// Works in the order decay, draw, grow: the size drawn now includes growth from earlier frames,
// and this frame's spread shows in the next one. With ScaleCrosshairWithPrecision off, the scope
// overlay and the visibility rule below are skipped too.
void GameManagerAndUI::ControllCrosshair() {
    if (!ScaleCrosshairWithPrecision) return;
    const ThirdPersonController* p = player();
    const float dt = eng::Time::deltaTime();
    CurrentSize = crosshairSizeAfterDecay(CurrentSize, CrosshairStartSize.x, dt);
    if (eng::Image* crosshair = Crosshair.get()) crosshair->transform().setLocalScale({CurrentSize, CurrentSize, CurrentSize});
    const Weapon* weapon = p ? weaponInUse(*p) : nullptr;
    if (p && p->IsArmed && weapon) CurrentSize += crosshairGrowth(weapon->ShotErrorProbability, CrosshairSensibility, dt);

    if (eng::Image* scope = Scope.get()) {
        // The overlay needs an armed, aiming player whose weapon uses scope aiming and has a
        // texture. The sprite is set only in that case, so an empty texture is not put on the
        // image; in other cases the overlay is switched off.
        const bool scoped = p && p->IsArmed && p->IsAiming && weapon && weapon->AimMode == WeaponAimMode::Scope &&
                            !weapon->ScopeTexture.empty();
        if (scoped) scope->sprite = weapon->ScopeTexture;
        scope->gameObject().setActive(scoped);
    }

    if (!p) return;
    // Unchanged must not touch the object, so that whatever last showed or hid the crosshair stays
    // in force.
    switch (crosshairVisibility(HiddenWhenDriving, HiddenAllUiWhenDie, p->IsAiming, p->IsDriving)) {
        case CrosshairVisibility::Shown: setActive(Crosshair, true); break;
        case CrosshairVisibility::Hidden: setActive(Crosshair, false); break;
        case CrosshairVisibility::Unchanged: break;
    }
}

void GameManagerAndUI::DisplayWeaponInfo() {
    if (!DisplayWeaponInformation) return;
    const ThirdPersonController* p = player();
    const Weapon* weapon = p ? weaponInUse(*p) : nullptr;
    // With no player or no weapon both texts are blanked, so the last weapon's name does not
    // linger and empty hands do not read as "No ammo".
    if (!weapon) {
        setText(BulletsCount, "");
        setText(WeaponName, "");
        return;
    }
    const HudText ammo = ammunitionText(weapon->BulletsAmounts, weapon->TotalBullets);
    if (eng::Text* count = BulletsCount.get()) {
        count->text = ammo.text;
        count->color = ammo.color;
    }
    setText(WeaponName, weapon->WeaponName);
}

void GameManagerAndUI::DisplayHealth() {
    if (!DisplayHeatlhBar) return;
    const ThirdPersonController* p = player();
    eng::Image* bar = HealthBar.get();
    if (!p || !bar) return;
    // The bar's present fill is the starting point of the easing, so no separate value is kept.
    // Other code that writes the fill would make the bar ease on from there.
    bar->setFillAmount(healthBarFill(bar->fillAmount(), p->Health, eng::Time::deltaTime()));
}

void GameManagerAndUI::MobileUI() {
    if (!ControlMobilePanels) return;
    // In keyboard mode the root panel is switched off on each pass. In touch mode the root is left
    // as it is and only the walking and driving panels are swapped; with no player, the walking
    // controls show.
    if (!IsMobile) {
        setActive(MobileUIPanel, false);
        return;
    }
    const ThirdPersonController* p = player();
    const bool driving = p && p->IsDriving;
    setActive(MobileButtonsPanel, !driving);
    setActive(MobileButtonsDrivingPanel, driving);
}

void GameManagerAndUI::hideOnDeathOrKey() {
    const ThirdPersonController* p = player();
    if (p && p->IsDead && HiddenAllUiWhenDie) setActive(All_UI, false);
    // The toggle goes by whether the HUD is really active, not by a stored flag, so it stays in
    // step with a hide made by the death rule above.
    if (HiddenUIWhenPressF2 && eng::Input::getKeyDown(eng::KeyCode::F2))
        if (eng::GameObject* all = All_UI.get()) all->setActive(!all->activeInHierarchy());
}

void GameManagerAndUI::writeInteractionPrompt() {
    if (!ShowInteractText) return;
    const ThirdPersonController* p = player();
    setText(InteractText, p ? interactionPrompt(p->ToPickupWeapon, p->ToEnterVehicle) : std::string());
}

PauseMenu* GameManagerAndUI::pauseToggle() const {
    const eng::GameObject* panel = PausePanel.get();
    return panel ? panel->getComponentInChildren<PauseMenu>(true) : nullptr;
}

void GameManagerAndUI::PauseGame() {
    setActive(PausePanel, true);
    if (PauseMenu* menu = pauseToggle()) {
        // The m_Paused check keeps a second PauseGame from calling MenuOn on a menu that is
        // already paused. When there is a toggle, the time scale is left to it.
        if (!menu->m_Paused) menu->MenuOn();
        return;
    }
    eng::Time::setTimeScale(0);
}

// Time runs again (and the sound comes back, when the pause toggle muted it).
void GameManagerAndUI::leavePause() {
    // MenuOff is called only on a menu that is paused. Otherwise the scale is set to 1 directly,
    // which also covers a pause made without a toggle.
    if (PauseMenu* menu = pauseToggle(); menu && menu->m_Paused)
        menu->MenuOff();
    else
        eng::Time::setTimeScale(1);
    // The panel is switched off last, after the toggle that sits under it has done its work.
    setActive(PausePanel, false);
}

void GameManagerAndUI::Resume() { leavePause(); }

void GameManagerAndUI::leaveTo(int buildIndex) {
    leavePause();
    // MenuOff brings back the scale from before the pause, which may be slow motion such as 0.5,
    // so the scale is set to 1 once more after it.
    eng::Time::setTimeScale(1);  // a following scene never starts paused or slowed
    openThroughLoadingScreen(buildIndex, false);
}

void GameManagerAndUI::MainMenu() { leaveTo(kMainMenuBuildIndex); }
// Restart opens the scene at build index 2, whichever scene is being played, instead of reloading
// the current one.
void GameManagerAndUI::Restart() { leaveTo(kModeSelectionBuildIndex); }
void GameManagerAndUI::QuitGame() { eng::requestQuit(); }

}  // namespace game
