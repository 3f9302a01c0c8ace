/*
 * Turns each impact into a rumble of fixed strength and length on the one device chosen at
 * construction. Without a device PlayImpact does nothing.
 */
#include "engine/platform/sdl/sdl_haptics.h"

#include <SDL.h>

namespace engine {

HapticPulse PulseOf(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return {0.35f, 18};
        case HapticImpact::Medium:
            return {0.6f, 30};
        case HapticImpact::Heavy:
            return {1.0f, 55};
    }
    // Reached only by a value outside the enum; gives a pulse of zero strength and length.
    return {};
}

SdlHaptics::SdlHaptics() {
    isSubsystemUp = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!isSubsystemUp)
        return;
    // Stops at the first device that both supports rumble and initialises it; the others opened on
    // the way are closed again.
    for (int index = 0; index < SDL_NumHaptics() && device == nullptr; ++index) {
        SDL_Haptic* candidate = SDL_HapticOpen(index);
        if (candidate == nullptr)
            continue;
        if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE && SDL_HapticRumbleInit(candidate) == 0) {
            device = candidate;
        } else {
            SDL_HapticClose(candidate);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    // The device must be closed before its subsystem stops.
    if (device != nullptr)
        SDL_HapticClose(device);
    if (isSubsystemUp)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::PlayImpact(HapticImpact impact) {
    if (device == nullptr)
        return;
    const HapticPulse pulse = PulseOf(impact);
    SDL_HapticRumblePlay(device, pulse.strength, pulse.milliseconds);
}

}  // namespace engine
