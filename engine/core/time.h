#pragma once
// The clocks of the game. Scaled time follows the global time scale (0 freezes the game clock and every
// scaled wait); unscaled time follows the wall or the headless frame delta. Only the runtime advances them.

#include <cstdint>

namespace engine {

class Time {
public:
    // Frame delta in seconds, scaled; reads as the fixed step inside per-step calls.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game clock in seconds since the runtime started, scaled.
    static double GameTime();
    static double UnscaledTime();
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

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kDefaultHeadlessDelta = 1.0f / 60.0f;

private:
    friend class Runtime;
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        double gameTime = 0.0;
        double unscaledTime = 0.0;
        float timeScale = 1.0f;
        int32_t targetFrameRate = -1;
        int64_t frameCount = 0;
        int64_t physicsStepCount = 0;
        bool inPhysicsStep = false;
    };
    static State& Current();
};

}  // namespace engine
