#pragma once
// Keeps frames from starting sooner than the target frame rate allows. With vsync the swap already waits
// for the display; the pacer adds waits only where the display is faster than the target (a 144 Hz
// screen for a 60 fps game) or has no vsync. A frame that ran late does not make the next ones hurry:
// the schedule restarts from the late frame.

#include <cstdint>
#include <functional>

namespace engine {

class FramePacer {
public:
    // Seconds on a steady clock, and a wait of a number of seconds.
    using Clock = std::function<double()>;
    using Wait = std::function<void(double seconds)>;

    // SDL's performance counter and delay by default.
    FramePacer();
    FramePacer(Clock clock, Wait wait) : clock(std::move(clock)), wait(std::move(wait)) {}

    // Call once per frame, after presenting it. A target of 0 or less does not wait.
    void EndFrame(int32_t targetFrameRate);
    // Seconds since the previous call (0 on the first), measured on the clock: the next frame's delta.
    double MeasureDelta();

private:
    Clock clock;
    Wait wait;
    double nextStart = -1.0;
    double lastMeasure = -1.0;
};

}  // namespace engine
