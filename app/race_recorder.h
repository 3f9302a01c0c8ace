#pragma once
// The analytics SDK of a headless run: keeps every event for the runner's report and passes each one
// on to the SDK the run would use anyway (the file writer), so a headless run reports like the game.

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/analytics_sdk.h"

namespace app {

class RaceRecorder : public engine::AnalyticsSdk {
public:
    explicit RaceRecorder(std::unique_ptr<engine::AnalyticsSdk> next = nullptr) : next(std::move(next)) {}

    const std::vector<engine::AnalyticsEvent>& Events() const { return events; }

protected:
    void Send(const engine::AnalyticsEvent& event) override {
        events.push_back(event);
        if (!next)
            return;
        if (event.kind == engine::AnalyticsEventKind::LevelStarted)
            next->LevelStarted(event.level, event.properties);
        else
            next->LevelFinished(event.isCompleted, event.score, event.level, event.properties);
    }

private:
    std::unique_ptr<engine::AnalyticsSdk> next;
    std::vector<engine::AnalyticsEvent> events;
};

}  // namespace app
