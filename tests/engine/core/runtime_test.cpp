// Two runtimes side by side: clocks, random draws and objects stay each runtime's own; which runtime is
// current inside calls, scopes and after runtimes go in any order; a second system of one type.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime_scope.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Each frame, what the facades show to game code: the game clock and one draw of the global generator.
class Sampler : public Component {
    ENGINE_COMPONENT("Sampler")
public:
    std::vector<double> times;
    std::vector<int32_t> draws;
    std::vector<int64_t> steps;
    void OnFrame() override {
        times.push_back(Time::GameTime());
        draws.push_back(Random::Range(0, 1'000'000));
        steps.push_back(Time::PhysicsStepCount());
    }
};

// An object of the engine's base type, for objects made with no runtime.
class Lone : public Object {};

struct Samples {
    std::vector<double> times;
    std::vector<int32_t> draws;
    std::vector<int64_t> steps;
    bool operator==(const Samples&) const = default;
};

// The last frames, where two runs that drifted apart differ most.
void PrintTo(const Samples& samples, std::ostream* out) {
    *out << samples.times.size() << " frames, ending";
    for (size_t i = samples.times.size() > 3 ? samples.times.size() - 3 : 0; i < samples.times.size(); ++i)
        *out << "; " << samples.times[i] << " s, draw " << samples.draws[i] << ", " << samples.steps[i]
             << " steps";
}

Samples Collect(const Sampler& sampler) {
    return {sampler.times, sampler.draws, sampler.steps};
}

Sampler& AddSampler(Harness& harness) {
    return *harness.GetScene().CreateObject("Sampler").AddComponent<Sampler>();
}

// What a runtime sees when it runs alone: `rounds` rounds of `frames` frames, with one more draw of the
// generator after each round when asked.
Samples RunAlone(uint64_t seed, int rounds, int frames, bool drawsBetween) {
    Harness alone(seed);
    Sampler& sampler = AddSampler(alone);
    for (int round = 0; round < rounds; ++round) {
        alone.Advance(frames);
        if (drawsBetween)
            Random::Value();
    }
    return Collect(sampler);
}

TEST(TwoRuntimesTest, ClocksAndRandomDrawsOfOneAreUntouchedByTheOther) {
    const Samples firstAlone = RunAlone(11, 40, 1, false);
    const Samples secondAlone = RunAlone(22, 30, 2, true);

    auto first = std::make_unique<Harness>(11);
    Sampler& firstSampler = AddSampler(*first);
    first->Advance(10);
    // Made after the first has run: the first's clock must not go back to 0 nor its sequence restart.
    Harness second(22);
    Sampler& secondSampler = AddSampler(second);
    EXPECT_EQ(first->GetRuntime().GameClock().frameCount, 10);
    EXPECT_EQ(first->GetRuntime().GameClock().gameTicks, 10 * Time::kDefaultHeadlessDeltaTicks);
    for (int round = 0; round < 30; ++round) {
        first->Advance();
        second.Advance(2);
        // A draw between frames, from the generator of the runtime in scope.
        RuntimeScope scope(second.GetRuntime());
        Random::Value();
    }
    EXPECT_EQ(Collect(firstSampler), firstAlone);
    EXPECT_EQ(Collect(secondSampler), secondAlone);
    EXPECT_DOUBLE_EQ(secondSampler.times.back(), 1.0);
    EXPECT_EQ(secondSampler.steps.back(), 50);
    EXPECT_NE(firstAlone.draws.front(), secondAlone.draws.front()) << "each runtime has its own seed";

    // The facades read the current runtime: the newest between calls, another inside its scope.
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.0);
    {
        RuntimeScope scope(first->GetRuntime());
        EXPECT_EQ(Time::FrameCount(), 40);
        EXPECT_EQ(&Runtime::Current(), &first->GetRuntime());
    }
    EXPECT_EQ(&Runtime::Current(), &second.GetRuntime());
}

TEST(TwoRuntimesTest, HandlesResolveAgainstTheirOwnRuntimeWhicheverIsCurrent) {
    Harness first;
    GameObject& kept = first.GetScene().CreateObject("Kept");
    const Handle<GameObject> keptHandle(&kept);
    Harness second;
    // Find an object of the second runtime in the same slot of its own table.
    std::vector<Handle<GameObject>> others;
    GameObject* twin = nullptr;
    for (int i = 0; i < 5000 && twin == nullptr; ++i) {
        GameObject& other = second.GetScene().CreateObject("Other");
        others.emplace_back(&other);
        if (other.Slot() == kept.Slot())
            twin = &other;
    }
    ASSERT_NE(twin, nullptr);
    const Handle<GameObject> twinHandle(twin);

    EXPECT_EQ(keptHandle.Get(), &kept) << "the second runtime is current";
    EXPECT_EQ(twinHandle.Get(), twin);
    EXPECT_EQ(Object::Lookup(twin->Slot(), twin->Generation()), twin);
    {
        RuntimeScope scope(first.GetRuntime());
        EXPECT_EQ(Object::Lookup(kept.Slot(), kept.Generation()), &kept);
        EXPECT_EQ(twinHandle.Get(), twin);
    }

    // Destroying in one runtime leaves the other's objects and counts alone.
    const size_t firstCount = first.GetScene().LiveObjectCount();
    second.GetScene().DestroyImmediate(twin);
    second.Advance();
    EXPECT_FALSE(twinHandle);
    EXPECT_EQ(keptHandle.Get(), &kept);
    EXPECT_EQ(first.GetScene().LiveObjectCount(), firstCount);
    first.GetScene().DestroyImmediate(&kept);
    first.Advance();
    EXPECT_FALSE(keptHandle);
    size_t stillThere = 0;
    for (const auto& other : others)
        stillThere += other ? 1 : 0;
    EXPECT_EQ(stillThere, others.size() - 1);
}

TEST(TwoRuntimesTest, AHandleOutlivingItsRuntimeStaysFalseWhileItsTableIsReused) {
    auto first = std::make_unique<Harness>();
    const Handle<GameObject> stale(&first->GetScene().CreateObject("Gone"));
    first.reset();
    EXPECT_FALSE(stale);
    // The next runtime may take over the dead one's table: its slots come back with new generations.
    Harness next;
    for (int i = 0; i < 3000; ++i)
        next.GetScene().CreateObject("Fresh");
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST(TwoRuntimesTest, ObjectsMadeWithNoRuntimeLiveInTheProcessTable) {
    ASSERT_FALSE(Runtime::HasCurrent());
    const size_t before = Object::LiveCount();
    auto lone = std::make_unique<Lone>();
    const Handle<Lone> handle(lone.get());
    EXPECT_EQ(Object::LiveCount(), before + 1);
    EXPECT_EQ(Object::Lookup(lone->Slot(), lone->Generation()), lone.get());
    {
        Harness harness;
        harness.Advance();
        EXPECT_EQ(handle.Get(), lone.get()) << "a runtime coming and going leaves it alone";
        EXPECT_EQ(Object::Lookup(lone->Slot(), lone->Generation()), nullptr) << "not in the runtime's table";
    }
    EXPECT_EQ(handle.Get(), lone.get());
    lone.reset();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST(RuntimeScopeTest, ScopesNestAndRuntimesMayGoInAnyOrder) {
    auto first = std::make_unique<Harness>();
    auto second = std::make_unique<Harness>();
    Runtime* firstRuntime = &first->GetRuntime();
    Runtime* secondRuntime = &second->GetRuntime();
    {
        RuntimeScope outer(*firstRuntime);
        {
            RuntimeScope inner(*secondRuntime);
            EXPECT_EQ(&Runtime::Current(), secondRuntime);
        }
        EXPECT_EQ(&Runtime::Current(), firstRuntime);
        // The runtime this scope would go back to dies inside it: the newest one alive takes over.
        second.reset();
        EXPECT_EQ(&Runtime::Current(), firstRuntime);
    }
    EXPECT_EQ(&Runtime::Current(), firstRuntime);

    second = std::make_unique<Harness>();
    auto third = std::make_unique<Harness>();
    // Gone out of creation order: the older ones neither come back nor are forgotten.
    second.reset();
    EXPECT_EQ(&Runtime::Current(), &third->GetRuntime());
    third.reset();
    EXPECT_EQ(&Runtime::Current(), firstRuntime);
    first.reset();
    EXPECT_FALSE(Runtime::HasCurrent());
}

// Records which runtime the calls into a component run under.
class Witness : public Component {
    ENGINE_COMPONENT("Witness")
public:
    std::vector<Runtime*> seen;
    void OnCreate() override { seen.push_back(&Runtime::Current()); }
    void OnFrame() override { seen.push_back(&Runtime::Current()); }
    void OnDestroyed() override { seen.push_back(&Runtime::Current()); }
};

TEST(RuntimeScopeTest, ARuntimeIsCurrentInsideItsOwnFrameAndObjectCalls) {
    Harness first;
    GameObject& object = first.GetScene().CreateObject("Witness");
    Harness second;
    // Added while the second runtime is current: creation, frames and destruction still run in the first.
    Witness* witness = object.AddComponent<Witness>();
    const Handle<Witness> handle(witness);
    first.Advance();
    second.Advance();
    first.GetScene().DestroyImmediate(&object);
    Runtime* const firstRuntime = &first.GetRuntime();
    EXPECT_EQ(witness->seen, (std::vector<Runtime*>{firstRuntime, firstRuntime, firstRuntime}))
        << "created, one frame, destroyed";
    EXPECT_FALSE(handle);
    EXPECT_EQ(&Runtime::Current(), &second.GetRuntime());
}

// A system that counts how many were made and how often it runs.
class CountingSystem : public System {
public:
    static inline int made = 0;
    int label = 0;
    int frames = 0;
    explicit CountingSystem(int systemLabel) : label(systemLabel) { ++made; }
    void OnFrameUpdate(float) override { ++frames; }
};

TEST(RuntimeSystemsTest, ASecondSystemOfOneTypeIsRefusedWithOneLine) {
    Harness harness;
    CountingSystem::made = 0;
    CountingSystem& first = harness.GetRuntime().AddSystem<CountingSystem>(1);
    LogCapture log;
    CountingSystem& again = harness.GetRuntime().AddSystem<CountingSystem>(2);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.label, 1);
    EXPECT_EQ(CountingSystem::made, 1) << "the refused one is never made";
    EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Error,
                                                  "AddSystem: a system of type engine::(anonymous "
                                                  "namespace)::CountingSystem is already added; the "
                                                  "existing one is kept"}}));
    harness.Advance();
    EXPECT_EQ(first.frames, 1);
    EXPECT_EQ(harness.GetRuntime().GetSystem<CountingSystem>(), &first);
}

}  // namespace
}  // namespace engine
