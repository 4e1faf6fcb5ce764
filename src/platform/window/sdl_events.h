#pragma once
// Turns the window's SDL events into input events and application requests, once per frame.
namespace eng {

class InputState;

struct WindowRequests {
    bool quit = false;
    bool toggleFullscreen = false;  // F11
    bool enteredBackground = false;
    bool returnedToForeground = false;
};

// Drains SDL's event queue. Positions are turned into screen pixels with the origin at the bottom left.
// First it applies the cursor's lock and visibility (core/cursor.h).
WindowRequests pumpWindowEvents(InputState& input, int screenWidth, int screenHeight);
// Touches must not also arrive as mouse clicks, nor the mouse as touches; Android's back button arrives as
// a key (Escape) instead of closing the app; gamepads are opened as they connect.
void configureWindowInput();

}  // namespace eng
