#pragma once
// Where game code finds the device services: the haptics, the sound and the analytics SDK of this run. Added to
// the runtime like any system; headless by default (recording haptics, silent audio, in-memory analytics), and the
// app swaps in the real ones:
//   auto& services = runtime.AddSystem<PlatformServices>();
//   services.UseAnalytics<FileAnalyticsSdk>(dataDirectory);
// Game code: `if (auto* services = GetRuntime().GetSystem<PlatformServices>())
// services->GetHaptics().HeavyImpact();`

#include <memory>
#include <utility>

#include "engine/core/system.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"

namespace engine {

class PlatformServices : public System {
public:
    PlatformServices();

    Haptics& GetHaptics() { return *haptics; }
    AnalyticsSdk& GetAnalytics() { return *analytics; }
    Audio& GetAudio() { return *audio; }

    // Replace the service with a new T built from `args`, and hand it back. References to the one it
    // replaces go stale, so swap services at start-up, not while a frame runs.
    template <class T, class... Args>
    T& UseHaptics(Args&&... args) {
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *created;
        haptics = std::move(created);
        return raw;
    }
    template <class T, class... Args>
    T& UseAudio(Args&&... args) {
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *created;
        audio = std::move(created);
        return raw;
    }
    template <class T, class... Args>
    T& UseAnalytics(Args&&... args) {
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *created;
        analytics = std::move(created);
        return raw;
    }

private:
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<Audio> audio;
};

}  // namespace engine
