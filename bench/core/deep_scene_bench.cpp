// Scene files with deep hierarchies: a chain of N objects, each the only child of the one above, with a
// reference from the top to the deepest object and back. Loading it from disk (read, parse, build, resolve
// references, create components) and from a parsed document, saving it and cloning it; each should grow
// with N, not with N squared.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace {

class Link : public engine::Component {
    ENGINE_COMPONENT("Link")
public:
    engine::Handle<engine::GameObject> target;
    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("target", target); }
};

std::string Chain(int64_t levels) {
    std::string deepest = "Stage0";
    for (int64_t i = 1; i < levels; ++i)
        deepest += "/Stage" + std::to_string(i);
    std::string text = R"({"objects": [)";
    for (int64_t i = 0; i < levels; ++i) {
        text +=
            R"({"name": "Stage)" + std::to_string(i) + R"(", "position": [0, 0.5, 0], "rotation": [0, 5, 0])";
        if (i == 0)
            text += R"(, "components": [{"type": "Link", "target": ")" + deepest + "\"}]";
        if (i + 1 == levels)
            text += R"(, "components": [{"type": "Link", "target": "Stage0"}])";
        text += R"(, "children": [)";
    }
    for (int64_t i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

void Register(engine::Harness& harness) {
    harness.Components().Register<Link>();
}

// The loaded scene must be the whole chain, with its references resolved; anything else fails the run.
bool IsWholeChain(engine::Harness& harness, int64_t levels) {
    const auto roots = harness.GetScene().Roots();
    if (roots.size() != 1 || harness.GetScene().LiveObjectCount() != static_cast<size_t>(levels))
        return false;
    const Link* down = roots[0]->GetComponent<Link>();
    return down != nullptr && down->target && down->target->GetComponent<Link>() != nullptr;
}

void Clear(engine::Harness& harness) {
    harness.GetScene().DestroyAll();
    harness.Advance();
}

// Runtime::LoadScene of the file: what the game pays when a level designer's file is this deep.
void DeepSceneLoadFile(benchmark::State& state) {
    const int64_t levels = state.range(0);
    engine::Harness harness;
    Register(harness);
    const std::filesystem::path file = harness.DataDirectory() / "deep.json";
    std::ofstream(file) << Chain(levels);
    for (auto _ : state) {
        if (!harness.LoadScene(file) || !IsWholeChain(harness, levels)) {
            state.SkipWithError("the deep scene did not load whole");
            return;
        }
        state.PauseTiming();
        Clear(harness);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(DeepSceneLoadFile)->Arg(500)->Arg(2000)->Arg(engine::kMaxSceneDepth)->Unit(benchmark::kMillisecond);

// The loader alone, on a document parsed once.
void DeepSceneLoadDocument(benchmark::State& state) {
    const int64_t levels = state.range(0);
    engine::Harness harness;
    Register(harness);
    const nlohmann::json document = nlohmann::json::parse(Chain(levels));
    for (auto _ : state) {
        if (!engine::SceneFile::LoadDocument(harness.GetRuntime(), document, "deep.json") ||
            !IsWholeChain(harness, levels)) {
            state.SkipWithError("the deep scene did not load whole");
            return;
        }
        state.PauseTiming();
        Clear(harness);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(DeepSceneLoadDocument)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(engine::kMaxSceneDepth)
    ->Unit(benchmark::kMillisecond);

void DeepSceneSave(benchmark::State& state) {
    const int64_t levels = state.range(0);
    engine::Harness harness;
    Register(harness);
    const nlohmann::json document = nlohmann::json::parse(Chain(levels));
    if (!engine::SceneFile::LoadDocument(harness.GetRuntime(), document, "deep.json")) {
        state.SkipWithError("the deep scene did not load");
        return;
    }
    const std::vector<engine::GameObject*> roots = harness.GetScene().Roots();
    for (auto _ : state) {
        nlohmann::json saved = engine::SceneFile::Save(roots);
        benchmark::DoNotOptimize(saved);
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(DeepSceneSave)->Arg(500)->Arg(2000)->Arg(engine::kMaxSceneDepth)->Unit(benchmark::kMillisecond);

void DeepSceneClone(benchmark::State& state) {
    const int64_t levels = state.range(0);
    engine::Harness harness;
    Register(harness);
    const nlohmann::json document = nlohmann::json::parse(Chain(levels));
    if (!engine::SceneFile::LoadDocument(harness.GetRuntime(), document, "deep.json")) {
        state.SkipWithError("the deep scene did not load");
        return;
    }
    engine::GameObject& source = *harness.GetScene().Roots().at(0);
    for (auto _ : state) {
        engine::GameObject* copy = harness.GetRuntime().Clone(source);
        if (copy == nullptr || !copy->GetComponent<Link>()->target) {
            state.SkipWithError("the clone is not whole");
            return;
        }
        state.PauseTiming();
        harness.GetScene().DestroyImmediate(copy);
        harness.Advance();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(DeepSceneClone)->Arg(500)->Arg(2000)->Arg(engine::kMaxSceneDepth)->Unit(benchmark::kMillisecond);

}  // namespace
