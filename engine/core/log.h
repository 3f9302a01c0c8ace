#pragma once
// The game's log: plain lines at information or error level, without prefixes. Tests swap the sink to
// capture lines and assert their exact texts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int32_t { Info = 0, Error = 1 };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces where lines go, for every thread (each line reaches the sink whole, one at a time); returns
    // the previous sink so it can be put back. An empty sink restores
    // the default (information to stdout, errors to stderr).
    static Sink SetSink(Sink sink);
};

// Captures every line written while it lives, and puts the previous sink back when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    Log::Sink previous;
};

}  // namespace engine
