#pragma once
// The publisher's analytics SDK as the game sees it: a level-started and a level-finished event, each
// with optional extra properties. FileAnalyticsSdk writes them to disk; RecordingAnalyticsSdk keeps them
// in memory for tests and headless runs.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An extra event property: a flag, a whole number, a number or a text.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue, std::less<>>;

enum class AnalyticsEventKind : int32_t { LevelStarted = 0, LevelFinished = 1 };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::LevelStarted;
    // The level number as the player sees it, as text ("1" for the first level).
    std::string level;
    // Level finished only: whether the level was won, and the score.
    bool isCompleted = false;
    float score = 0.0f;
    AnalyticsProperties properties;

    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    void LevelStarted(std::string level, AnalyticsProperties properties = {});
    void LevelFinished(bool isCompleted, float score, std::string level, AnalyticsProperties properties = {});

protected:
    // One call per event, in the order the game reports them.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// Keeps every event in order.
class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    const std::vector<AnalyticsEvent>& Events() const { return events; }
    void Clear() { events.clear(); }

protected:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }

private:
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine
