/*
 * Spaces frames by keeping the time the next one may start, and separately measures the time
 * between frames. Both work only through the clock and wait functions, which default to SDL.
 */
#include "engine/platform/sdl/frame_pacer.h"

#include <SDL.h>

namespace engine {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              return static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
          },
          [](double seconds) {
              // SDL_Delay sleeps whole milliseconds; the last one is waited out on the clock.
              const double start = static_cast<double>(SDL_GetPerformanceCounter()) /
                                   static_cast<double>(SDL_GetPerformanceFrequency());
              // Sleeps short by about a millisecond and spins the rest: 10.5 ms sleeps 9 ms. Waits
              // of 2 ms or less only spin.
              if (seconds > 0.002)
                  SDL_Delay(static_cast<Uint32>((seconds - 0.001) * 1000.0));
              while (static_cast<double>(SDL_GetPerformanceCounter()) /
                             static_cast<double>(SDL_GetPerformanceFrequency()) -
                         start <
                     seconds) {
              }
          }) {}

void FramePacer::EndFrame(int32_t targetFrameRate) {
    // Dropping the schedule lets a later positive target start afresh.
    if (targetFrameRate <= 0) {
        nextStart = -1.0;
        return;
    }
    const double period = 1.0 / static_cast<double>(targetFrameRate);
    const double now = clock();
    if (nextStart < 0.0 || now - nextStart > period) {
        // First frame, or a late one: start the schedule again from here.
        nextStart = now + period;
        return;
    }
    if (now < nextStart)
        wait(nextStart - now);
    // Steps from the planned start, not from now, so small wait errors do not add up.
    nextStart += period;
}

double FramePacer::MeasureDelta() {
    const double now = clock();
    // A negative lastMeasure means no earlier call.
    const double delta = lastMeasure < 0.0 ? 0.0 : now - lastMeasure;
    lastMeasure = now;
    return delta;
}

}  // namespace engine
