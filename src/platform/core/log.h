#pragma once
// The platform log: three levels, each line the plain message text with nothing added.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Where lines go besides (or instead of) the console. Returns a token for removeSink.
using Sink = std::function<void(const LogLine&)>;
int addSink(Sink sink);
void removeSink(int token);
// When false, lines reach only the sinks (tests keep their output quiet this way).
void setConsoleEnabled(bool enabled);
}  // namespace log

// Collects every line written while it lives; tests read `lines` or ask `contains`.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(LogLevel level) const;
    int countContaining(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int token_ = 0;
    bool wasConsole_ = true;
};

}  // namespace eng
