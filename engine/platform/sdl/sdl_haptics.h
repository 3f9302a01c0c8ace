#pragma once
// Haptic impact pulses through SDL's rumble, on the first device that can rumble (a phone's vibrator, a
// pad); without one the pulses go nowhere. Making one starts SDL's haptic subsystem, and its destructor
// stops it again.

#include <cstdint>

#include "engine/platform/haptics.h"

struct _SDL_Haptic;

namespace engine {

// How strong (0 to 1) and long a pulse of each impact is.
struct HapticPulse {
    float strength = 0.0f;
    uint32_t milliseconds = 0;
};
HapticPulse PulseOf(HapticImpact impact);

class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool HasDevice() const { return device != nullptr; }
    void PlayImpact(HapticImpact impact) override;

private:
    _SDL_Haptic* device = nullptr;
    bool isSubsystemUp = false;
};

}  // namespace engine
