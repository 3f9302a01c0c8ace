#pragma once
// Haptic impact pulses as the phone's vibration through the page (navigator.vibrate): a light impact is a
// short buzz, a medium one longer, a heavy one longest. Where the browser cannot vibrate, nothing happens.
//
//   services.UseHaptics<WebHaptics>(&VibrateThroughPage);

#include <cstdint>

#include "engine/platform/haptics.h"

namespace engine {

// How long the phone vibrates for each impact, in milliseconds.
uint32_t VibrationMillisecondsOf(HapticImpact impact);

class WebHaptics : public Haptics {
public:
    // `vibrate` makes the phone vibrate for a number of milliseconds; null plays nothing.
    using Vibrate = void (*)(uint32_t milliseconds);
    explicit WebHaptics(Vibrate vibrate) : vibrate(vibrate) {}

    void PlayImpact(HapticImpact impact) override;

private:
    Vibrate vibrate;
};

}  // namespace engine
