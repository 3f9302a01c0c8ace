/*
 * Forwards level starts and finishes to the analytics SDK. The SDK is looked up again for each
 * call, so no pointer to it is kept between calls.
 */
#include "game/flow/analytics.h"

#include "engine/core/runtime.h"
#include "engine/platform/platform_services.h"

namespace game {

namespace {

engine::AnalyticsSdk* Sdk() {
    if (!engine::Runtime::HasCurrent())
        return nullptr;
    auto* services = engine::Runtime::Current().GetSystem<engine::PlatformServices>();
    return services != nullptr ? &services->GetAnalytics() : nullptr;
}

}  // namespace

void Analytics::SendLevelStart(const std::string& level) {
    if (auto* sdk = Sdk())
        sdk->LevelStarted(level);
}

void Analytics::SendLevelComplete(const std::string& level, int32_t score, bool levelComplete) {
    // The cast picks the float overload; with the int32_t score this call would match its own
    // signature and recurse without end.
    SendLevelComplete(level, static_cast<float>(score), levelComplete);
}

void Analytics::SendLevelComplete(const std::string& level, float score, bool levelComplete) {
    if (auto* sdk = Sdk())
        sdk->LevelFinished(levelComplete, score, level);
}

}  // namespace game
