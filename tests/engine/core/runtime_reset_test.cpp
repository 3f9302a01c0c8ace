// One runtime playing race after race: a reset leaves nothing of the race before (objects, systems,
// clocks, random draws, the objects kept found, the settings, a reload asked for) and keeps what was read
// from disk; a scene file is parsed once per runtime until the runtime is told to forget it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_cache.h"
#include "engine/core/settings_store.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine {
namespace {

// Each frame, what the facades show to game code.
class ResetSampler : public Component {
    ENGINE_COMPONENT("ResetSampler")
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

class CountingSystem : public System {
public:
    void OnFrameBegin() override { ++frames; }
    int frames = 0;
};

struct Samples {
    std::vector<double> times;
    std::vector<int32_t> draws;
    std::vector<int64_t> steps;
    bool operator==(const Samples&) const = default;
};

Samples PlaySampled(Runtime& runtime, int frames) {
    auto& sampler = *runtime.GetScene().CreateObject("Sampler").AddComponent<ResetSampler>();
    for (int frame = 0; frame < frames; ++frame)
        runtime.Frame();
    return {sampler.times, sampler.draws, sampler.steps};
}

RuntimeOptions InMemory(uint64_t seed) {
    RuntimeOptions options;
    options.seed = seed;
    options.keepsSettingsInMemory = true;
    return options;
}

// A race that leaves as much behind as it can: a slowed clock, a frame delta of its own, draws taken
// between frames, a system, an object kept found, a setting written, a reload asked for.
void PlayMessyRace(Runtime& runtime) {
    runtime.AddSystem<CountingSystem>();
    runtime.SetHeadlessDelta(0.05f);
    PlaySampled(runtime, 17);
    Time::SetTimeScale(0.5f);
    Random::Value();
    GameObject& kept = runtime.GetScene().CreateObject("Kept");
    RuntimeCache<GameObject>::Set(&kept);
    runtime.Settings().SetInt("level", 4);
    runtime.Frame();
    runtime.RequestSceneReload();
}

TEST(RuntimeReset, ARaceAfterAResetPlaysAsOnARuntimeJustMade) {
    Runtime fresh(InMemory(5));
    const Samples alone = PlaySampled(fresh, 30);

    Runtime reused(InMemory(9));
    PlayMessyRace(reused);
    reused.Reset(5);

    EXPECT_EQ(reused.GetScene().Find("Sampler"), nullptr) << "the objects of the race before are gone";
    EXPECT_EQ(reused.GetScene().Find("Kept"), nullptr);
    EXPECT_EQ(reused.GetSystem<CountingSystem>(), nullptr) << "its systems too";
    EXPECT_EQ(reused.Settings().GetInt("level", -1), -1) << "the settings start from the data folder";
    EXPECT_EQ(reused.GameClock().frameCount, 0);
    EXPECT_EQ(reused.Options().seed, 5u);
    EXPECT_EQ(PlaySampled(reused, 30), alone);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST(RuntimeReset, ASystemAddedAfterAResetIsTheOnlyOneOfItsType) {
    Runtime runtime(InMemory(1));
    runtime.AddSystem<CountingSystem>();
    runtime.Reset(1);
    LogCapture log;
    CountingSystem& system = runtime.AddSystem<CountingSystem>();
    runtime.Frame();
    EXPECT_EQ(system.frames, 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

class SceneDocumentTest : public ::testing::Test {
protected:
    SceneDocumentTest() {
        options.assetsDirectory = assets.Root();
        options.keepsSettingsInMemory = true;
    }
    void WriteScene(const std::string& name) {
        assets.Write("scenes/main.json", R"({"objects": [{"name": ")" + name + R"("}]})");
    }
    std::filesystem::path Scene() const { return assets.Root() / "scenes/main.json"; }

    ScratchAssets assets;
    RuntimeOptions options;
};

TEST_F(SceneDocumentTest, ASceneFileIsReadOnceByAnySpellingUntilTheRuntimeForgetsIt) {
    WriteScene("First");
    Runtime runtime(options);
    ASSERT_TRUE(runtime.LoadScene(Scene()));
    // An edit on disk is not seen by later loads of this runtime, whatever the path says...
    WriteScene("Edited");
    const std::vector<std::filesystem::path> spellings{
        Scene(), assets.Root() / "scenes/../scenes/main.json", assets.Root() / "scenes/./main.json"};
    for (const std::filesystem::path& spelling : spellings) {
        SCOPED_TRACE(spelling.string());
        runtime.Reset(1);
        ASSERT_TRUE(runtime.LoadScene(spelling));
        EXPECT_NE(runtime.GetScene().Find("First"), nullptr);
        EXPECT_EQ(runtime.GetScene().Find("Edited"), nullptr);
    }
    // ...nor by a reload...
    runtime.RequestSceneReload();
    runtime.Frame();
    EXPECT_NE(runtime.GetScene().Find("First"), nullptr);
    // ...until it forgets what it read, as a live reload does.
    runtime.ForgetTemplates();
    runtime.RequestSceneReload();
    runtime.Frame();
    EXPECT_EQ(runtime.GetScene().Find("First"), nullptr);
    EXPECT_NE(runtime.GetScene().Find("Edited"), nullptr);
}

TEST_F(SceneDocumentTest, AFileThatCannotBeReadIsNamedEachTimeAndReadAgainOnceMended) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"missing", ""},
        {"malformed", R"({"objects": [)"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::error_code ignored;
        std::filesystem::remove(Scene(), ignored);
        if (!text.empty())
            assets.Write("scenes/main.json", text);
        Runtime runtime(options);
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture log;
            EXPECT_FALSE(runtime.LoadScene(Scene()));
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_TRUE(log.Errors()[0].starts_with(Scene().string() + ": ")) << log.Errors()[0];
        }
        WriteScene("Mended");
        ASSERT_TRUE(runtime.LoadScene(Scene()));
        EXPECT_NE(runtime.GetScene().Find("Mended"), nullptr);
    }
}

}  // namespace
}  // namespace engine
