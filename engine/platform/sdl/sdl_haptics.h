#pragma once
// Haptic impact pulses through SDL's rumble, on the first device that can rumble (a phone's vibrator, a
// pad). Without one the pulses are counted and felt by nobody. Opening initialises SDL's haptic
// subsystem; the destructor shuts it down again.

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
    // Pulses asked for, and those a device actually played.
    int64_t Requested() const { return requested; }
    int64_t Played() const { return played; }

private:
    _SDL_Haptic* device = nullptr;
    bool isSubsystemUp = false;
    int64_t requested = 0;
    int64_t played = 0;
};

}  // namespace engine
