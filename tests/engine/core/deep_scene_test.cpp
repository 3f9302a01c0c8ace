// Hierarchies thousands of levels deep: loading, activation, saving, cloning and destroying walk them
// without recursion (each runs here on a thread with a small stack, where a recursive walk overflows), and a
// file deeper than kMaxSceneDepth is refused with one line. The time a 2,000-level file takes to load is
// measured in bench/core/deep_scene_bench.cpp.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Chain writes scene text in which only the top and the deepest object carry a Link, each pointing
// at the other. The parameterised test loads that text inside RunOnSmallStack, jumps to the far
// end through the Link and uses Depth to count back up, then takes the same hierarchy through
// activation, saving, cloning, destroying and reloading. The limit tests feed text one step past a
// bound and expect a single error and no new objects. Link has to be registered with a harness
// before Chain's text is loaded there.
class Link : public Component {
    ENGINE_COMPONENT("Link")
public:
    Handle<GameObject> target;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("target", target); }
};

// A chain of `levels` objects named "n"; the top links to the deepest and the deepest back to the top.
std::string Chain(size_t levels) {
    // The deepest object's path repeats the name once per level, so Chain(3) gives "n/n/n".
    std::string deepest = "n";
    for (size_t i = 1; i < levels; ++i)
        deepest += "/n";
    std::string text = R"({"objects": [)";
    for (size_t i = 0; i < levels; ++i) {
        const bool isTop = i == 0;
        const bool isDeepest = i + 1 == levels;
        text += R"({"name": "n", "position": [0, 1, 0])";
        // With one level both conditions hold for the same object, and its path "n" points at
        // itself.
        if (isTop || isDeepest) {
            text += R"(, "components": [{"type": "Link", "target": ")" + (isTop ? deepest : "n") + "\"}]";
        }
        // Each object stays open inside its parent's children array until the second loop closes
        // them all. A level therefore costs two levels of JSON nesting, one for the object and one
        // for the array.
        text += R"(, "children": [)";
    }
    for (size_t i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// A phone's game thread may have far less stack than a desktop's 8 MiB; 1 MiB holds a few hundred frames
// of a recursive walk, not thousands.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1024 * 1024);
    pthread_t thread;
    // pthread_create passes a single void pointer, so the callable travels as a heap copy that the
    // started thread deletes after running it.
    auto* call = new std::function<void()>(work);
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* job = static_cast<std::function<void()>*>(argument);
            (*job)();
            delete job;
            return nullptr;
        },
        call);
    pthread_attr_destroy(&attributes);
    // This must come before the join, because a thread that never started leaves no valid id to
    // join.
    ASSERT_EQ(started, 0);
    // Callers capture their locals by reference, so the work has to finish before this function
    // returns.
    pthread_join(thread, nullptr);
}

// Counts the object itself, so a root has depth 1 and the deepest object of a chain has depth
// `levels`.
size_t Depth(const GameObject& object) {
    size_t depth = 0;
    for (const Transform* step = &object.GetTransform(); step != nullptr; step = step->Parent())
        ++depth;
    return depth;
}

class DeepScene : public ::testing::TestWithParam<size_t> {};

TEST_P(DeepScene, LoadsActivatesSavesClonesAndGoesWithoutRecursion) {
    const size_t levels = GetParam();
    const std::string text = Chain(levels);
    // The harness is a local of this lambda, so tearing down the scene reloaded at the end also
    // runs on the small stack.
    RunOnSmallStack([&] {
        Harness harness;
        harness.Components().Register<Link>();
        LogCapture log;

        ASSERT_TRUE(harness.LoadSceneText(text, "deep.json"));

        ASSERT_EQ(harness.GetScene().LiveObjectCount(), levels);
        GameObject& top = *harness.GetScene().Roots().at(0);
        Link* down = top.GetComponent<Link>();
        ASSERT_NE(down, nullptr);
        ASSERT_TRUE(down->target);
        GameObject& deepest = *down->target;
        EXPECT_EQ(Depth(deepest), levels);
        EXPECT_EQ(deepest.GetComponent<Link>()->target.Get(), &top);
        EXPECT_EQ(deepest.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));

        // Only the top's own switch changes; the deepest object has to follow through all its
        // ancestors.
        top.SetActive(false);
        EXPECT_FALSE(deepest.ActiveInHierarchy());
        top.SetActive(true);
        EXPECT_TRUE(deepest.ActiveInHierarchy());
        // Two, because the objects between the ends carry no Link.
        EXPECT_EQ(top.GetComponentsInChildren<Link>().size(), 2u);

        // Taken while the original still stands and loaded again once the scene is empty, to show
        // that the saved form is complete.
        const nlohmann::json saved = SceneFile::Save({&top});
        GameObject* copy = harness.GetRuntime().Clone(top);
        ASSERT_NE(copy, nullptr);
        Link* copiedDown = copy->GetComponent<Link>();
        ASSERT_TRUE(copiedDown->target);
        EXPECT_NE(copiedDown->target.Get(), &deepest) << "a reference inside the copy points into it";
        // Reaching exactly `levels` also shows that the copy is a root and not a child of
        // something else.
        EXPECT_EQ(Depth(*copiedDown->target), levels);
        EXPECT_EQ(harness.GetScene().LiveObjectCount(), 2 * levels);

        harness.GetScene().DestroyImmediate(&top);
        EXPECT_FALSE(down->IsAlive());
        harness.GetScene().DestroyAll();
        harness.Advance();
        EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);

        ASSERT_TRUE(SceneFile::LoadDocument(harness.GetRuntime(), saved, "saved"));
        EXPECT_EQ(harness.GetScene().LiveObjectCount(), levels);
        // The capture has been open since before the first load, so none of the steps may log a
        // line.
        EXPECT_TRUE(log.Lines().empty());
    });
}

// The second value is the limit itself, which must still load; one level more is refused below.
INSTANTIATE_TEST_SUITE_P(Levels, DeepScene, ::testing::Values(size_t{2000}, kMaxSceneDepth));

TEST(DeepSceneLimit, AFileDeeperThanTheLimitIsRefusedWithOneLine) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / assets.Write("deep.json", Chain(kMaxSceneDepth + 1));
    Harness harness(1, assets.Root());
    harness.Components().Register<Link>();
    harness.GetScene().CreateObject("AlreadyHere");
    LogCapture log;

    EXPECT_FALSE(harness.LoadScene(file));

    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{file.string() + ": object 'n': its hierarchy is deeper than 10000 "
                                                       "levels, the most a scene file may nest"});
    harness.Advance();
    // The object made beforehand is the only one left, so the refused file added nothing and
    // removed nothing.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 1u);
}

TEST(DeepSceneLimit, LevelsInsideATemplateCountFromWhereTheInstanceStands) {
    ScratchAssets assets;
    assets.Write("levels/pair.json", R"({"objects": [{"name": "Pair", "children": [{"name": "Inner"}]}]})");
    // The instance stands at the deepest level a file may hold; its template's child would be one past it.
    std::string text = R"({"objects": [)";
    // Counting from 1 writes one level fewer than the limit: 9,999 objects, with the instance as
    // number 10,000 and Inner as 10,001.
    for (size_t i = 1; i < kMaxSceneDepth; ++i)
        text += R"({"name": "n", "children": [)";
    text += R"({"template": "levels/pair.json"})";
    for (size_t i = 1; i < kMaxSceneDepth; ++i)
        text += "]}";
    text += "]}";
    Harness harness(1, assets.Root());
    LogCapture log;

    EXPECT_FALSE(harness.LoadSceneText(text, "deep.json"));

    // The error names the template file and Pair, not deep.json, although most of the depth comes
    // from the outer file.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                assets.File("levels/pair.json") +
                                ": object 'Pair': its hierarchy is deeper than 10000 levels, the most a "
                                "scene file may nest"});
    // The levels outside the template would fit by themselves, yet they are not kept either.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
}

TEST(DeepSceneLimit, JsonNestedPastWhatTheLimitNeedsIsRefusedBeforeAnythingIsBuilt) {
    const std::string text =
        std::string(kMaxSceneJsonDepth + 1, '[') + std::string(kMaxSceneJsonDepth + 1, ']');
    Harness harness;
    LogCapture log;

    EXPECT_FALSE(harness.LoadSceneText(text, "deep.json"));

    // Byte positions count from 1 and each bracket is one byte, so the first bracket past the
    // 20,064 allowed is byte 20,065.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"deep.json: malformed JSON at byte 20065: nested deeper "
                                                     "than 20064 levels"});
    // What the scene limit needs parses.
    EXPECT_TRUE(ParseJson(Chain(kMaxSceneDepth), nullptr, kMaxSceneJsonDepth));
}

}  // namespace
}  // namespace engine::testing
