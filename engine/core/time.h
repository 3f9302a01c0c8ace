#pragma once
// The clocks of the game. Scaled time follows the global time scale (0 freezes the game clock and every
// scaled wait); unscaled time follows the wall or the headless frame delta. Each runtime has its own clocks
// and only it advances them; these functions read the current runtime's (see RuntimeScope), and with no
// runtime a clock that stands at 0.
//
// The clocks count whole ticks of 1/1,800,000,000 s. The 0.02 s physics step and one frame at every common
// rate (24, 25, 30, 48, 50, 60, 72, 90, 120, 144, 240 Hz) are whole numbers of ticks, so a fixed headless
// delta adds up without rounding for as long as a run lasts (64 bits of ticks hold 162 years), and the
// physics step count of a run at 60 frames per second is exactly 50 per second of game time.

#include <cstdint>

namespace engine {

namespace detail {

// One runtime's clocks, in ticks; the float deltas are what game code reads.
struct Clock {
    int64_t gameTicks = 0;
    int64_t unscaledTicks = 0;
    int64_t deltaTicks = 0;
    int64_t unscaledDeltaTicks = 0;
    // Scaled time not yet spent on physics steps; never negative, less than a step between frames.
    int64_t stepAccumulatorTicks = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int32_t targetFrameRate = -1;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    bool isInPhysicsStep = false;
};

}  // namespace detail

class Time {
public:
    // Frame delta in seconds, scaled; reads as the fixed step inside per-step calls.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game clock in seconds since the runtime started, scaled.
    static double GameTime();
    static double UnscaledTime();
    static int64_t GameTicks();
    static int64_t UnscaledTicks();
    // The game time `seconds` from now, on the clock's own grid: a wait due then is due exactly on the frame
    // whose game time reaches it (adding seconds to GameTime() in double could land a rounding past it).
    static double GameTimeAfter(float seconds);
    static float TimeScale();
    // Negative scales are refused (kept at the previous value).
    static void SetTimeScale(float scale);
    // Fixed physics step in seconds.
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t framesPerSecond);
    // Frames begun since the runtime started; the first frame is 1.
    static int64_t FrameCount();
    // Physics steps begun since the runtime started.
    static int64_t PhysicsStepCount();
    static bool InPhysicsStep();

    // Seconds to ticks, to the nearest tick; not-a-number reads as 0 and magnitudes past 10^9 s are capped.
    static int64_t ToTicks(double seconds);
    // A float stands for the roundest time it can hold: 0.02f reads as exactly 0.02 s and 1.0f / 60 as
    // exactly 1/60 s, though neither float is that value; any other float is moved by less than its own
    // rounding step.
    static int64_t ToTicks(float seconds);
    static double ToSeconds(int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }

    static constexpr int64_t kTicksPerSecond = 1'800'000'000;
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int64_t kFixedStepTicks = kTicksPerSecond / 50;
    static constexpr int64_t kDefaultHeadlessDeltaTicks = kTicksPerSecond / 60;
};

}  // namespace engine
