/*
 * Passes each log line to one replaceable process-wide sink, the console by default. Info and
 * Error go through Write, which holds the lock while the sink runs. LogCapture installs a sink
 * that stores lines and restores the previous one when destroyed, so nested captures must end in
 * reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

void WriteToConsole(LogLevel level, std::string_view text) {
    std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    // Flushed per line, so a crash right afterwards does not lose it.
    std::fflush(stream);
}

Log::Sink& CurrentSink() {
    // Built on first use, so static initialisers elsewhere can already log.
    static Log::Sink sink = WriteToConsole;
    return sink;
}

// One sink for the whole process, so races played on several threads write whole lines, one at a time,
// to the same place. Recursive: a sink may itself log.
std::recursive_mutex& SinkLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Write(LogLevel level, std::string_view text) {
    const std::lock_guard guard(SinkLock());
    CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    const std::lock_guard guard(SinkLock());
    Sink previous = std::move(CurrentSink());
    // Refills the moved-from slot before the lock is released.
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToConsole);
    return previous;
}

LogCapture::LogCapture() {
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Copies the text, since the view may not outlive the call.
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for any other thread's write in progress before `lines` is destroyed.
    Log::SetSink(std::move(previous));
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) {
        if (line.level == LogLevel::Error)
            texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) {
        if (line.level == LogLevel::Info)
            texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : lines) {
        // Matches within one line, case-sensitively.
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace engine
