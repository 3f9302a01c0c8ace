#include "engine/platform/file_analytics_sdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/data_directory.h"
#include "engine/core/file_descriptor.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const char* EventName(AnalyticsEventKind kind) {
    return kind == AnalyticsEventKind::LevelFinished ? "level_finished" : "level_started";
}

// The float's shortest decimal form as a double, so a score of 0.1f is written 0.1, not 0.10000000149.
double ShortestDouble(float value) {
    // Infinity and NaN have no shortest decimal form; the JSON library writes them as null.
    if (!std::isfinite(value))
        return static_cast<double>(value);
    std::array<char, 32> text{};
    // One byte is held back from to_chars for the terminator that strtod needs.
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

nlohmann::json ToJson(const AnalyticsValue& value) {
    // The held type picks the JSON type, so a flag is written as true or false and a whole number
    // without a decimal point.
    return std::visit([](const auto& held) { return nlohmann::json(held); }, value);
}

// JSON names are UTF-8; dumping one that is not throws, which used to end the game from inside an event.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

void AddField(std::string& line, const std::string& name, const nlohmann::json& value) {
    // A line holding just the opening brace has length 1, so the first field gets no comma.
    if (line.size() > 1)
        line += ", ";
    line += nlohmann::json(name).dump();
    line += ": ";
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
    line += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Here `clock` means the parameter, not the member. An empty function would throw when called,
// hence the fallback.
FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path directory, Clock clock)
    : file((directory.empty() ? DataDirectory::Get() : directory) / kFileName),
      clock(clock ? std::move(clock) : Clock(WallClockSeconds)) {}

double FileAnalyticsSdk::WallClockSeconds() {
    return SecondsSinceEpoch(std::chrono::system_clock::now());
}

double FileAnalyticsSdk::SecondsSinceEpoch(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = time.time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count()) /
           1000.0;
}

std::string FileAnalyticsSdk::FormatLine(const AnalyticsEvent& event, double time) {
    const bool isFinished = event.kind == AnalyticsEventKind::LevelFinished;
    std::string line = "{";
    AddField(line, "event", EventName(event.kind));
    AddField(line, "level", event.level);
    if (isFinished) {
        AddField(line, "score", ShortestDouble(event.score));
        AddField(line, "completed", event.isCompleted);
    }
    AddField(line, "time", time);
    for (const auto& [name, value] : event.properties) {
        const bool isStandard = name == "event" || name == "level" || name == "time" ||
                                (isFinished && (name == "score" || name == "completed"));
        if (isStandard) {
            Log::Error("Analytics: the property \"" + name + "\" of " + EventName(event.kind) +
                       " has the name of a standard field and is left out");
            continue;
        }
        if (!IsUtf8(name)) {
            // Shown with its bad bytes replaced (U+FFFD), so the error line itself is good text.
            Log::Error("Analytics: the property " +
                       nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       " of " + EventName(event.kind) + " is not valid UTF-8 and is left out");
            continue;
        }
        AddField(line, name, ToJson(value));
    }
    line += "}";
    return line;
}

void FileAnalyticsSdk::Send(const AnalyticsEvent& event) {
    const std::string line = FormatLine(event, clock());
    std::string error;
    if (Append(line, error)) {
        // A success re-arms the error line for the next outage.
        isFailing = false;
        return;
    }
    if (!isFailing)
        Log::Error("Analytics: cannot write " + file.string() + ": " + error);
    isFailing = true;
}

bool FileAnalyticsSdk::Append(const std::string& line, std::string& error) const {
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    if (code) {
        error = "cannot create its folder (" + code.message() + ")";
        return false;
    }
    // O_NONBLOCK: a named pipe in the file's place must not stop the game until something reads it.
    engine::FileDescriptor output(
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    if (output.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat before {};
    if (::fstat(output.Get(), &before) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(before.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    // One call for the whole line: it lands whole or, rolled back below, not at all.
    const std::string text = line + "\n";
    ssize_t written = -1;
    do {
        written = ::write(output.Get(), text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    const int writeErrno = errno;
    if (written == static_cast<ssize_t>(text.size())) {
        if (output.Close() == 0)
            return true;
        error = std::strerror(errno);
        return false;
    }
    // A full disk or the file-size limit cut the line short. Left there, the next event would be appended
    // onto it and both would be lost; back to the length before, the file holds only whole lines.
    if (written < 0) {
        error = std::strerror(writeErrno);
    } else {
        error = "only " + std::to_string(written) + " of " + std::to_string(text.size()) +
                " bytes could be written (the disk is full or the file is at its size limit)";
    }
    if (written > 0 && ::ftruncate(output.Get(), before.st_size) != 0)
        error += "; the partial line could not be removed (" + std::string(std::strerror(errno)) + ")";
    return false;
}

}  // namespace engine
