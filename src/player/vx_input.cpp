/*
 * Answers gameplay's input queries by reading fields of the scene's VXInputSystem, without polling
 * any device itself. An enumerator's value indexes a table of member pointers, and the chosen
 * pointer is applied to the hub that GetVXInputInstance keeps in InputButtons. With no hub or no
 * table entry, a query gives a neutral value.
 */
#include "player/vx_input.h"

#include "platform/scene/world.h"
#include "player/vx_input_system.h"

namespace game::VX_INPUT_SYSTEM {
namespace {

using Flag = bool VXInputSystem::*;
// One row of the table below: which hub fields hold the three states of a single button.
struct ButtonFlags {
    Flag held, down, up;
};

// Indexed by Buttons.
constexpr ButtonFlags kButtonFlags[] = {
    {&VXInputSystem::PressedShooting, &VXInputSystem::PressedShootingDown, &VXInputSystem::PressedShootingUp},
    {&VXInputSystem::PressedAiming, &VXInputSystem::PressedAimingDown, &VXInputSystem::PressedAimingUp},
    {&VXInputSystem::PressedJump, &VXInputSystem::PressedJumpDown, &VXInputSystem::PressedJumpUp},
    {&VXInputSystem::PressedRun, &VXInputSystem::PressedRunDown, &VXInputSystem::PressedRunUp},
    {&VXInputSystem::PressedRoll, &VXInputSystem::PressedRollDown, &VXInputSystem::PressedRollUp},
    {&VXInputSystem::PressedCrouch, &VXInputSystem::PressedCrouchDown, &VXInputSystem::PressedCrouchUp},
    {&VXInputSystem::PressedReload, &VXInputSystem::PressedReloadDown, &VXInputSystem::PressedReloadUp},
    {&VXInputSystem::PressedPickupWeapon, &VXInputSystem::PressedPickupWeaponDown,
     &VXInputSystem::PressedPickupWeaponUp},
    {&VXInputSystem::PressedEnterVehicle, &VXInputSystem::PressedEnterVehicleDown,
     &VXInputSystem::PressedEnterVehicleUp},
    {&VXInputSystem::PressedPreviousWeapon, &VXInputSystem::PressedPreviousWeaponDown,
     &VXInputSystem::PressedPreviousWeaponUp},
    {&VXInputSystem::PressedNextWeapon, &VXInputSystem::PressedNextWeaponDown,
     &VXInputSystem::PressedNextWeaponUp},
};

// Indexed by Axis, so the order here must follow the enumerators: RotateHorizontal is 2 and picks
// the third entry.
constexpr float VXInputSystem::*kAxes[] = {&VXInputSystem::MoveHorizontal, &VXInputSystem::MoveVertical,
                                           &VXInputSystem::RotateHorizontal, &VXInputSystem::RotateVertical};

// Bounds-checked table lookup. The size comes from the array type, so a table can grow without a
// second edit; kAxes has four entries, so index 3 is found while 4 or -1 gives null.
template <class Table, class Index>
const auto* entry(const Table& table, Index index) {
    const auto i = static_cast<int>(index);
    constexpr int size = static_cast<int>(sizeof(Table) / sizeof(table[0]));
    return i >= 0 && i < size ? &table[i] : nullptr;
}

bool flag(VXInput::Buttons button, Flag ButtonFlags::*which) {
    VXInput::GetVXInputInstance();
    const VXInputSystem* hub = VXInput::InputButtons.get();
    const ButtonFlags* f = entry(kButtonFlags, button);
    // Two steps: `which` picks a column of the row, and the member pointer found there picks the
    // hub's bool. JumpButton with `down` ends at PressedJumpDown.
    return hub && f && hub->*(f->*which);
}

}  // namespace

eng::Ref<VXInputSystem> VXInput::InputButtons;

void VXInput::GetVXInputInstance() {
    if (InputButtons) return;
    // Without a current world or a hub in it the reference stays empty, and the next query
    // searches again.
    if (const eng::World* world = eng::World::current()) InputButtons = world->findObjectOfType<VXInputSystem>();
}

float VXInput::GetAxis(Axis axis) {
    GetVXInputInstance();
    const VXInputSystem* hub = InputButtons.get();
    const auto* field = entry(kAxes, axis);
    // This parses as hub->*(*field): `field` points at a table entry, which is itself a member
    // pointer.
    return hub && field ? hub->**field : 0.0f;
}

bool VXInput::GetButton(Buttons button) { return flag(button, &ButtonFlags::held); }
bool VXInput::GetButtonDown(Buttons button) { return flag(button, &ButtonFlags::down); }
bool VXInput::GetButtonUp(Buttons button) { return flag(button, &ButtonFlags::up); }

}  // namespace game::VX_INPUT_SYSTEM
