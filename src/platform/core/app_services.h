#pragma once
// What the game asks of the application around it: quitting, opening a web page in the system
// browser, the screen's size and density, and the graphics quality level.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The main loop ends after the frame in which a quit was requested.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

// Opens an http:// or https:// address in the system browser, never through a shell. Anything else
// is refused with the line "Refused to open URL: <url>" and gives false.
bool openURL(std::string_view url);
// Headless runs launch nothing: accepted addresses are logged and collected in `openedURLs`.
void setHeadlessServices(bool headless);
bool headlessServices();
const std::vector<std::string>& openedURLs();
void clearOpenedURLs();

struct ScreenInfo {
    int width;
    int height;
    float dpi;
};
// Until the window backend reports, the screen is 1280 x 720 at 96 dpi.
ScreenInfo screen();
// Set by the window backend or the headless runner; sizes below 1 and bad densities are refused.
void setScreenSize(int width, int height);
void setScreenDpi(float dpi);

// Quality levels 0 "Low", 1 "Medium", 2 "High" (the default); out-of-range levels are clamped.
constexpr int kQualityLevelCount = 3;
int qualityLevel();
void setQualityLevel(int level);
std::string_view qualityLevelName(int level);

}  // namespace eng
