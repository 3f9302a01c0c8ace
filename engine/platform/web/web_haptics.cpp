#include "engine/platform/web/web_haptics.h"

namespace engine {

uint32_t VibrationMillisecondsOf(HapticImpact impact) {
    // The desktop rumble's lengths: a tap on the stone is felt, never a drone under ten taps a second.
    switch (impact) {
        case HapticImpact::Light:
            return 18;
        case HapticImpact::Medium:
            return 30;
        case HapticImpact::Heavy:
            return 55;
    }
    return 0;
}

void WebHaptics::PlayImpact(HapticImpact impact) {
    if (vibrate != nullptr)
        vibrate(VibrationMillisecondsOf(impact));
}

}  // namespace engine
