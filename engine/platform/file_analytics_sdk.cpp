#include "engine/platform/file_analytics_sdk.h"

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
#include "engine/core/log.h"

namespace engine {
namespace {

const char* EventName(AnalyticsEventKind kind) {
    return kind == AnalyticsEventKind::LevelFinished ? "level_finished" : "level_started";
}

// The float's shortest decimal form as a double, so a score of 0.1f is written 0.1, not 0.10000000149.
double ShortestDouble(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

nlohmann::json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& held) { return nlohmann::json(held); }, value);
}

void AddField(std::string& line, const std::string& name, const nlohmann::json& value) {
    if (line.size() > 1)
        line += ", ";
    line += nlohmann::json(name).dump();
    line += ": ";
    line += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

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
        AddField(line, name, ToJson(value));
    }
    line += "}";
    return line;
}

void FileAnalyticsSdk::Send(const AnalyticsEvent& event) {
    const std::string line = FormatLine(event, clock());
    std::string error;
    if (Append(line, error)) {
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
    std::FILE* stream = std::fopen(file.c_str(), "ab");
    if (stream == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const std::string text = line + "\n";
    errno = 0;
    const bool isWritten = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const bool isFlushed = std::fflush(stream) == 0;
    const int writeErrno = errno;
    const bool isClosed = std::fclose(stream) == 0;
    if (isWritten && isFlushed && isClosed)
        return true;
    error = std::strerror(writeErrno != 0 ? writeErrno : errno);
    return false;
}

}  // namespace engine
