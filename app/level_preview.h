#pragma once
// --preview: a picture of one level from above, drawn off screen by the game's own renderer once the level
// is placed: a parallel camera straight down, fitted to the level's ground, with the watcher's ray fans,
// the names, the start and the finish, and a scale bar over it (preview_overlay.h). --heatmap draws the
// same picture with the heat of a run's races over it.

#include <filesystem>
#include <optional>

#include <glm/glm.hpp>

#include "app/headless_runner.h"
#include "app/race_heat.h"

namespace app {

struct PreviewRun {
    std::filesystem::path file;
    glm::ivec2 size{900, 1400};
    // --level as given (1 = the first), for the title; the run's startLevel places it.
    int32_t level = 1;
    const RaceHeat* heat = nullptr;
};

// The exit status: 0 once the picture is written (its log line gives the ground it shows, "x A to B m,
// z C to D m"), 1 after an error line.
int RunPreview(const PreviewRun& preview, const HeadlessRun& game,
               const std::optional<std::filesystem::path>& dataDirectoryFlag);

}  // namespace app
