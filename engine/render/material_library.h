#pragma once
// Material assets: JSON files under assets/materials/, loaded by name ("stone" reads stone.json).
//
//   { "shader": "Standard",
//     "properties": { "_Color": "#B0B0B0",                      colour: HTML text or [r, g, b(, a)]
//                     "_Glossiness": 0.2,                       float
//                     "_MainTex": { "texture": "stone.png", "scale": [1, 1], "offset": [0, 0] } } }
//
// A loaded material is shared: while anything holds it, loading the same file again gives the very same
// material; once nothing holds it, the next load reads the file afresh (so a reloaded scene starts from the
// files). A missing or bad file gives one error line naming the file and the problem, and null.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/material.h"

namespace engine {

class MaterialLibrary {
public:
    // From the running game's assets folder (the build's assets folder when no runtime runs).
    // With `problem` given, the error line goes there instead of the log (for a caller that refuses its
    // own file with it).
    static std::shared_ptr<Material> Load(std::string_view name, std::string* problem = nullptr);
    static std::shared_ptr<Material> Load(const std::filesystem::path& assetsDirectory, std::string_view name,
                                          std::string* problem = nullptr);
    // A material from a parsed document, not shared through the library; null after one error line that
    // names `sourceName`.
    static std::shared_ptr<Material> Parse(const nlohmann::json& document, std::string name,
                                           const std::string& sourceName, std::string* problem = nullptr);
    // Whether `material` is what loading its asset name gives right now.
    static bool IsCurrentAsset(const Material& material);
};

}  // namespace engine
