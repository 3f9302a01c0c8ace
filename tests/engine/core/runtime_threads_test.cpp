// Runtimes on different threads at the same time: each thread has its own current runtime, and each
// runtime's clock and random draws come out exactly as when it runs alone.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Each frame: the game clock and one draw of the global generator, as game code sees them.
class ThreadSampler : public Component {
    ENGINE_COMPONENT("ThreadSampler")
public:
    std::vector<double> times;
    std::vector<int32_t> draws;
    void OnFrame() override {
        times.push_back(Time::GameTime());
        draws.push_back(Random::Range(0, 1'000'000));
    }
};

struct Played {
    std::vector<double> times;
    std::vector<int32_t> draws;
    bool operator==(const Played&) const = default;
};

// `frames` frames of a runtime seeded with `seed`, drawing once more between frames; each frame also makes
// and destroys an object, so the thread's object table and the process's instance numbers are in use.
Played Play(uint64_t seed, int frames) {
    Harness harness(seed);
    auto& sampler = *harness.GetScene().CreateObject("Sampler").AddComponent<ThreadSampler>();
    for (int frame = 0; frame < frames; ++frame) {
        harness.Advance();
        Random::Value();
        harness.GetScene().Destroy(&harness.GetScene().CreateObject("Passing"));
    }
    return {sampler.times, sampler.draws};
}

TEST(RuntimeThreadsTest, RuntimesPlayingOnSeveralThreadsAtOnceEachGiveWhatTheyGiveAlone) {
    constexpr int kThreads = 4;
    constexpr int kFrames = 300;
    std::vector<Played> alone;
    for (int i = 0; i < kThreads; ++i)
        alone.push_back(Play(100 + i % 2, kFrames));
    ASSERT_EQ(alone[0].draws.size(), static_cast<size_t>(kFrames));
    EXPECT_NE(alone[0].draws, alone[1].draws) << "the two seeds must differ for the test to mean anything";

    std::vector<Played> together(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Start together, so that the runtimes really run side by side.
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            together[i] = Play(100 + i % 2, kFrames);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(together[i], alone[i]) << "thread " << i;
}

TEST(RuntimeThreadsTest, ARuntimeOnAnotherThreadIsNeverCurrentHere) {
    ASSERT_FALSE(Runtime::HasCurrent());
    std::atomic<bool> isMade{false};
    std::atomic<bool> mayGo{false};
    bool wasCurrentThere = false;
    std::thread other([&] {
        Runtime runtime;
        wasCurrentThere = Runtime::HasCurrent() && &Runtime::Current() == &runtime;
        isMade = true;
        while (!mayGo.load())
            std::this_thread::yield();
    });
    while (!isMade.load())
        std::this_thread::yield();
    EXPECT_FALSE(Runtime::HasCurrent()) << "the other thread's runtime became current here";
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.0);
    {
        Runtime own;
        EXPECT_EQ(&Runtime::Current(), &own);
    }
    mayGo = true;
    other.join();
    EXPECT_TRUE(wasCurrentThere);
    EXPECT_FALSE(Runtime::HasCurrent());
}

}  // namespace
}  // namespace engine
