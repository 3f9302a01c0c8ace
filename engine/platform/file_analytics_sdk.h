#pragma once
// The analytics SDK of the shipped game: appends one JSON object per event, one line each, to
// `analytics.jsonl` in the data directory, flushed before the call returns, so a crash loses nothing
// already reported:
//   {"event": "level_started", "level": "1", "time": 1700000000.123}
//   {"event": "level_finished", "level": "1", "score": 0.0, "completed": true, "time": 1700000042.5}
// Extra properties follow the standard fields, in name order; one that reuses a standard field's name is
// left out with an error line. "time" is wall-clock seconds since the Unix epoch (UTC), to the
// millisecond: events of different runs and devices sort together, which the game clock would not do.
// A file that cannot be written costs one error line per outage, never a crash. Each line is written with
// one call; a write cut short (a full disk, the file-size limit) is rolled back, so the file only ever
// holds whole lines. A property whose name is not valid UTF-8 is left out with an error line. The process
// must ignore SIGXFSZ, so that reaching the file-size limit fails the write instead of ending the game.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/analytics_sdk.h"

namespace engine {

class FileAnalyticsSdk : public AnalyticsSdk {
public:
    // Seconds written as "time"; tests pass a fixed clock.
    using Clock = std::function<double()>;

    // `directory` empty: DataDirectory::Get(). An empty `clock` is the wall clock. Missing folders are
    // created at the first event.
    explicit FileAnalyticsSdk(std::filesystem::path directory = {}, Clock clock = {});

    const std::filesystem::path& File() const { return file; }
    // Seconds since the Unix epoch, to the millisecond.
    static double WallClockSeconds();
    // The same for any moment of the system clock: whole milliseconds, finer parts dropped.
    static double SecondsSinceEpoch(std::chrono::system_clock::time_point time);
    // The line written for an event at `time`, without its newline; also logs dropped clashing properties.
    static std::string FormatLine(const AnalyticsEvent& event, double time);

    static constexpr const char* kFileName = "analytics.jsonl";

protected:
    void Send(const AnalyticsEvent& event) override;

private:
    bool Append(const std::string& line, std::string& error) const;

    std::filesystem::path file;
    Clock clock;
    bool isFailing = false;  // the last write failed and said so; quiet until one succeeds again
};

}  // namespace engine
