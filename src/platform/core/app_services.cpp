/*
 * Holds application-wide state behind free functions and opens web pages. openURL() checks the
 * address, then records it in a headless run or hands it on: to SDL on Android, to an xdg-open
 * process elsewhere. The state is plain globals without locks, so it is not meant for use from
 * several threads at once.
 */
#include "platform/core/app_services.h"

#include "platform/core/log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#if defined(__ANDROID__)
#include <SDL.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace eng {
namespace {

bool quitFlag = false;
bool headless = false;
ScreenInfo currentScreen{1280, 720, 96.0f};
int currentQuality = kQualityLevelCount - 1;

std::vector<std::string>& openedList() {
    static std::vector<std::string> list;
    return list;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

// http:// or https://, a host, and no spaces or control characters anywhere.
bool isWebAddress(std::string_view url) {
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // As unsigned, bytes of 0x80 and up do not count as negative and so are not mistaken for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
    if (!clean) return false;
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;
    // Cuts the host out step by step: "user@host:80/x" becomes "user@host:80", then "host:80",
    // then "host". With only ":80" the host is empty and the address is refused.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // The host ends at the port's colon, except inside a bracketed IPv6 address.
    const std::string_view host = authority.starts_with('[') ? authority : authority.substr(0, authority.find(':'));
    return !host.empty() && host != "[]";
}

#if !defined(__ANDROID__)
// Opener processes still running; finished ones are collected on the next open so none lingers.
std::vector<pid_t>& runningOpeners() {
    static std::vector<pid_t> pids;
    return pids;
}

void collectFinishedOpeners() {
    // WNOHANG returns at once, with 0 while the process still runs. Its pid means it has been
    // collected and -1 that it cannot be waited for; both leave the list.
    std::erase_if(runningOpeners(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}
#endif

bool launchSystemOpener(const std::string& url) {
#if defined(__ANDROID__)
    // SDL reports success as 0.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log::warning("Could not open URL " + url + ": " + SDL_GetError());
    return false;
#else
    collectFinishedOpeners();
    std::string program = "xdg-open";
    std::string argument = url;
    // argv needs writable strings, hence the local copies. The address is one whole argument, so
    // characters such as & or ; have no shell meaning.
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH. The error number is the return value and not errno, so that is
    // what strerror gets.
    const int failure = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        log::warning("Could not open URL " + url + ": " + std::strerror(failure));
        return false;
    }
    runningOpeners().push_back(pid);
    // True means the opener started, not that a page appeared.
    return true;
#endif
}

}  // namespace

// Sets a flag and returns; it stays set until clearQuitRequest().
void requestQuit() { quitFlag = true; }
bool quitRequested() { return quitFlag; }
void clearQuitRequest() { quitFlag = false; }

bool openURL(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warning("Refused to open URL: " + std::string(url));
        return false;
    }
    // An owned copy, because the launcher needs a terminated string and a view does not promise
    // one.
    std::string address(url);
    log::info("Opening URL: " + address);
    if (!headless) return launchSystemOpener(address);
    openedList().push_back(std::move(address));
    return true;
}

void setHeadlessServices(bool enabled) { headless = enabled; }
bool headlessServices() { return headless; }
const std::vector<std::string>& openedURLs() { return openedList(); }
void clearOpenedURLs() { openedList().clear(); }

ScreenInfo screen() { return currentScreen; }

void setScreenSize(int width, int height) {
    // One bad side refuses the whole call, so width and height stay a matching pair.
    if (width < 1 || height < 1) {
        log::warning("Refused screen size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    currentScreen.width = width;
    currentScreen.height = height;
}

void setScreenDpi(float dpi) {
    // NaN needs the isfinite test, as it would pass `<= 0`.
    if (!std::isfinite(dpi) || dpi <= 0.0f) {
        log::warning("Refused screen density " + std::to_string(dpi) + " dpi");
        return;
    }
    currentScreen.dpi = dpi;
}

int qualityLevel() { return currentQuality; }
// Level 7 becomes 2 and level -1 becomes 0.
void setQualityLevel(int level) { currentQuality = std::clamp(level, 0, kQualityLevelCount - 1); }

std::string_view qualityLevelName(int level) {
    static constexpr std::array<std::string_view, kQualityLevelCount> kNames{"Low", "Medium", "High"};
    return kNames[static_cast<size_t>(std::clamp(level, 0, kQualityLevelCount - 1))];
}

}  // namespace eng
