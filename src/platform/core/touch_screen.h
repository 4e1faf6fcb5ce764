#pragma once
// Whether the game is played on a touch screen. Phones and tablets have no keyboard or mouse, so an
// Android build always plays with the on-screen controls; on the desktop the launcher can ask for them
// (the game binary's --touch) to try the touch layout with the mouse or a scripted run.
namespace eng {

#if defined(__ANDROID__)
inline constexpr bool kTouchPlatform = true;
#else
inline constexpr bool kTouchPlatform = false;
#endif

// True on a touch platform, or when the launcher asked for touch play.
bool touchScreen();
// Set by the application from its command line; a touch platform stays touch whatever it is told.
void setTouchScreenRequested(bool requested);

}  // namespace eng
