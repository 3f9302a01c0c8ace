#pragma once
// A reference to a template file (a level, a prefab) by its path under the assets folder. Cloning it
// places a fresh copy of the file's authored state.

#include <string>

namespace engine {

struct TemplateRef {
    std::string file;  // relative to the assets folder, like "levels/level_01.json"
    bool IsSet() const { return !file.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
