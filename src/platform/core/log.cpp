/*
 * Sends a line to the console, if that is on, and then to the registered sinks in the order they
 * were added. LogCapture is such a sink for the length of its life: it registers itself, gathers
 * lines and restores the console setting when destroyed.
 */
#include "platform/core/log.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace eng {
namespace {
struct SinkEntry {
    int token;
    log::Sink sink;
};
// A static inside the function exists from its first use, so sinks can be added during the
// start-up of other globals.
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> list;
    return list;
}
int nextToken = 1;
bool consoleEnabled = true;

void toConsole(LogLevel level, std::string_view text) {
#if defined(__ANDROID__)
    const int priority = level == LogLevel::Error     ? SDL_LOG_PRIORITY_ERROR
                         : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                      : SDL_LOG_PRIORITY_INFO;
    // The view need not end in a NUL, hence the explicit length, and a percent sign in the text is
    // not taken as a format.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, static_cast<SDL_LogPriority>(priority), "%.*s",
                   static_cast<int>(text.size()), text.data());
#else
    (void)level;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
#endif
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
    if (consoleEnabled) toConsole(level, text);
    if (sinks().empty()) return;
    const LogLine line{level, std::string(text)};
    // Copy so a sink may add or remove sinks while being called.
    const auto current = sinks();
    // A sink removed during this loop still gets the current line; one added gets the next.
    for (const auto& entry : current) entry.sink(line);
}
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(Sink sink) {
    const int token = nextToken++;
    sinks().push_back({token, std::move(sink)});
    return token;
}
void removeSink(int token) {
    auto& list = sinks();
    std::erase_if(list, [token](const SinkEntry& e) { return e.token == token; });
}
void setConsoleEnabled(bool enabled) { consoleEnabled = enabled; }
}  // namespace log

LogCapture::LogCapture(bool quiet) : wasConsole_(consoleEnabled) {
    // The sink holds this object's address, so the destructor must remove it.
    token_ = log::addSink([this](const LogLine& line) { lines_.push_back(line); });
    if (quiet) consoleEnabled = false;
}
LogCapture::~LogCapture() {
    log::removeSink(token_);
    // Restores the saved state instead of plain true, so an inner capture that ends leaves the
    // console quiet for an outer one.
    consoleEnabled = wasConsole_;
}
bool LogCapture::contains(std::string_view fragment) const { return countContaining(fragment) > 0; }
int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}
int LogCapture::countContaining(std::string_view fragment) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    for (const auto& l : lines_) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace eng
