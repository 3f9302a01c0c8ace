#pragma once
// The analytics SDK of a headless run: holds each event until the runner's race watch takes it for the
// report, and passes each one on to the SDK the run would use anyway (the file writer), so a headless run
// reports like the game. Only the events not yet taken are kept: a run of any number of races holds a
// frame's worth of events, not the whole run's.

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/analytics_sdk.h"

namespace app {

class RaceRecorder : public engine::AnalyticsSdk {
public:
    explicit RaceRecorder(std::unique_ptr<engine::AnalyticsSdk> next = nullptr) : next(std::move(next)) {}

    // The events sent since the last call, oldest first, into `into` (whose old contents go); the
    // recorder keeps none of them. The two vectors trade their room, so a run soon allocates nothing here.
    void TakeEvents(std::vector<engine::AnalyticsEvent>& into) {
        into.clear();
        into.swap(events);
    }
    // Events sent and not yet taken.
    size_t KeptEvents() const { return events.size(); }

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
