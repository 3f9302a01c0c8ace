/*
 * Fills each service slot with a headless default, so the getters have an object to return before
 * any swap.
 */
#include "engine/platform/platform_services.h"

namespace engine {

PlatformServices::PlatformServices()
    : haptics(std::make_unique<HeadlessHaptics>()), analytics(std::make_unique<RecordingAnalyticsSdk>()),
      audio(std::make_unique<SilentAudio>()) {}

}  // namespace engine
