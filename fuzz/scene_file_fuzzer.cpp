// Scene and level files as a hostile level designer writes them. Whatever the bytes: loading either fails
// and leaves nothing in the scene, or the scene runs a few frames, every root clones, and the scene saved
// afterwards loads back into a fresh runtime beside it.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "engine/core/json_document.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "fuzz/fuzz_support.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<true>();
}

engine::RuntimeOptions Options() {
    engine::RuntimeOptions options;
    options.assetsDirectory = Folder().Assets();
    options.dataDirectory = Folder().Root() / "data";
    return options;
}

void Wire(engine::Runtime& runtime) {
    app::RegisterAllComponents(runtime.Components());
    app::InstallSystems(runtime, app::EngineSetup{.writesAnalyticsFile = false});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<true>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder().Assets() / "levels" / "fuzz.json";
    fuzz::WriteInput(file, data, size);

    engine::Runtime runtime(Options());
    Wire(runtime);
    if (!runtime.LoadScene(file)) {
        fuzz::Require(runtime.GetScene().LiveObjectCount() == 0,
                      "a refused scene file leaves nothing behind");
        return 0;
    }
    for (int frame = 0; frame < 3; ++frame)
        runtime.Frame();
    for (engine::GameObject* root : runtime.GetScene().Roots())
        runtime.Clone(*root);
    runtime.Frame();
    const std::string saved = engine::SceneFile::Save(runtime.GetScene().Roots()).dump();

    // Meshes and material instances made in code are saved by their live id ("$mesh:7"), which names them
    // only while they live: the first runtime stays up while the saved scene loads into a fresh one.
    engine::Runtime again(Options());
    Wire(again);
    // As the game reads a scene file: a hierarchy as deep as a scene may hold parses.
    const std::optional<nlohmann::json> document =
        engine::ParseJson(saved, nullptr, engine::kMaxSceneJsonDepth);
    fuzz::Require(document.has_value(), "a saved scene is JSON");
    fuzz::Require(engine::SceneFile::LoadDocument(again, *document, "saved scene").has_value(),
                  "a saved scene loads back");
    again.Frame();
    return 0;
}
