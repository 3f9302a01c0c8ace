// project.json. Whatever the bytes: loading either fails, says so and keeps the settings it had, or every
// named layer and tag it gives can be found again by its name.

#include <cstdint>

#include "engine/core/project_settings.h"
#include "fuzz/fuzz_support.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder().Assets() / "project.json";
    fuzz::WriteInput(file, data, size);
    engine::ProjectSettings project;
    // This name is a marker: a refused load that had already applied part of the file could show
    // up as a changed layer 31.
    project.SetLayerName(31, "Before");
    if (!project.Load(file)) {
        fuzz::Require(project.HasLoadFailed(), "a refused file is reported");
        // A project that has loaded nothing holds exactly one tag, so a second one here would have
        // come from the refused file.
        fuzz::Require(project.LayerName(31) == "Before" && project.Tags().size() == 1,
                      "a refused file changes nothing");
        return 0;
    }
    fuzz::Require(!project.HasLoadFailed(), "a loaded file is no failure");
    fuzz::Require(!project.LayerName(0).empty(), "layer 0 always has a name");
    for (int32_t layer = 0; layer < engine::ProjectSettings::kLayerCount; ++layer) {
        const std::string& name = project.LayerName(layer);
        if (name.empty())
            continue;
        const int32_t found = project.LayerFromName(name);
        // Layers may share a name, and the lookup may then answer with the lower one. If layers 3
        // and 9 have the same name, layer 9 passes with 3 found, but an answer of 12 fails.
        fuzz::Require(found >= 0 && found <= layer && project.LayerName(found) == name,
                      "a layer is found by its name");
    }
    for (const std::string& tag : project.Tags())
        fuzz::Require(project.HasTag(tag), "a tag is found by its name");
    // The loop above also passes on an empty tag list, so this tag is asked for by name.
    fuzz::Require(project.HasTag("Untagged"), "every project has the tag Untagged");
    return 0;
}
