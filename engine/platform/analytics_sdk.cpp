/*
 * Packs each level report into one AnalyticsEvent and hands it to the subclass's Send, which runs
 * before the call returns.
 */
#include "engine/platform/analytics_sdk.h"

namespace engine {

void AnalyticsSdk::LevelStarted(std::string level, AnalyticsProperties properties) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::LevelStarted;
    event.level = std::move(level);
    event.properties = std::move(properties);
    Send(event);
}

// The event is a local, so a Send that keeps it must copy it.
void AnalyticsSdk::LevelFinished(bool isCompleted, float score, std::string level,
                                 AnalyticsProperties properties) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::LevelFinished;
    event.level = std::move(level);
    event.isCompleted = isCompleted;
    event.score = score;
    event.properties = std::move(properties);
    Send(event);
}

}  // namespace engine
