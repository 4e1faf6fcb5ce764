#pragma once
// The click sound of the menu buttons.
namespace game {

// Sends "play" with "Click" to the sound manager's object; without a sound manager logs one error line.
void playClickSound();

}  // namespace game
