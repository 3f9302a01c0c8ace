#include "tools/level_validator.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

namespace tools {

namespace {

using nlohmann::json;

// The layer every racer's capsule is on, the player's included; the watcher's rays must see it.
constexpr const char* kRacerLayer = "Character";

class LevelCheck {
public:
    LevelCheck(std::string file, std::vector<std::string>& lines) : file(std::move(file)), lines(lines) {}

    void Run(const json& document) {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
            document["objects"].empty() || !document["objects"][0].is_object()) {
            Say("(file)", "not a level file: no objects");
            return;
        }
        root = &document["objects"][0];
        rootName = root->value("name", "");
        const json* level = Component(*root, "LevelObject");
        if (level == nullptr) {
            Say(rootName, "no LevelObject component");
            return;
        }
        const std::string levelPath = rootName + ":LevelObject";
        const auto spawn = Position(*level, "playerSpawnPoint", levelPath, "spawn point");
        const auto finish = CheckFinish(*level, levelPath);
        CheckWatcher(*level, levelPath);
        CheckRacers(*level, levelPath);
        if (spawn && finish && !(*finish > *spawn)) {
            Say(level->value("finishLine", ""), "the finish line is not ahead of the spawn point along +z");
        }
    }

private:
    void Say(const std::string& path, const std::string& problem) {
        lines.push_back(file + ": " + path + ": " + problem);
    }

    static const json* Component(const json& object, const std::string& type) {
        if (!object.contains("components") || !object["components"].is_array())
            return nullptr;
        for (const json& component : object["components"]) {
            if (component.is_object() && component.value("type", "") == type)
                return &component;
        }
        return nullptr;
    }

    // The object at `path` ("Root/Child/..."), and the sum of the local positions' z on the way down.
    const json* Find(const std::string& path, double* z = nullptr) const {
        size_t start = 0;
        const json* object = nullptr;
        double depth = 0.0;
        while (start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            if (object == nullptr) {
                if (name != rootName)
                    return nullptr;
                object = root;
            } else {
                const json* next = nullptr;
                if (object->contains("children") && (*object)["children"].is_array()) {
                    for (const json& child : (*object)["children"]) {
                        if (child.is_object() && child.value("name", "") == name) {
                            next = &child;
                            break;
                        }
                    }
                }
                if (next == nullptr)
                    return nullptr;
                object = next;
            }
            const json& position = object->value("position", json::array());
            if (position.is_array() && position.size() == 3 && position[2].is_number())
                depth += position[2].get<double>();
            start = slash + 1;
        }
        if (z != nullptr)
            *z = depth;
        return object;
    }

    // Follows a reference field of `component` and reports it when it names no object.
    const json* Follow(const json& component, const std::string& field, const std::string& componentPath,
                       const std::string& what, double* z = nullptr) {
        const std::string path = component.value(field, "");
        const json* object = path.empty() ? nullptr : Find(path, z);
        if (object == nullptr)
            Say(componentPath, "no " + what + " (" + field + " \"" + path + "\" names no object)");
        return object;
    }

    std::optional<double> Position(const json& level, const std::string& field, const std::string& levelPath,
                                   const std::string& what) {
        double z = 0.0;
        if (Follow(level, field, levelPath, what, &z) == nullptr)
            return std::nullopt;
        return z;
    }

    static bool HasFinishTrigger(const json& object) {
        if (object.value("tag", "") == "Finish") {
            const json* box = Component(object, "BoxCollider");
            if (box != nullptr && box->value("isTrigger", false))
                return true;
        }
        if (object.contains("children") && object["children"].is_array()) {
            for (const json& child : object["children"]) {
                if (child.is_object() && HasFinishTrigger(child))
                    return true;
            }
        }
        return false;
    }

    std::optional<double> CheckFinish(const json& level, const std::string& levelPath) {
        double z = 0.0;
        const json* finish = Follow(level, "finishLine", levelPath, "finish line", &z);
        if (finish == nullptr)
            return std::nullopt;
        if (!HasFinishTrigger(*finish)) {
            Say(level.value("finishLine", ""), "no trigger BoxCollider tagged \"Finish\"");
            return std::nullopt;
        }
        return z;
    }

    static bool HasLayer(const json& component, const std::string& layer) {
        const json mask = component.value("rayMask", json::object());
        const json layers = mask.is_object() ? mask.value("layers", json::array()) : json::array();
        return layers.is_array() && std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    void CheckWatcher(const json& level, const std::string& levelPath) {
        const json* watcher = Follow(level, "looker", levelPath, "watcher");
        if (watcher == nullptr)
            return;
        const std::string path = level.value("looker", "");
        const json* looker = Component(*watcher, "Looker");
        if (looker == nullptr) {
            Say(path, "no Looker component");
            return;
        }
        const std::string lookerPath = path + ":Looker";
        const json sets = looker->value("lookAroundSets", json::array());
        bool hasLookSet = false;
        if (sets.is_array()) {
            for (const json& pack : sets) {
                const json poses = pack.is_object() ? pack.value("lookSets", json::array()) : json::array();
                hasLookSet = hasLookSet || (poses.is_array() && !poses.empty());
            }
        }
        if (!hasLookSet)
            Say(lookerPath, "no look set in lookAroundSets");
        const json rayCount = looker->value("rayCount", json(10));
        if (!rayCount.is_number_integer() || (rayCount.get<int64_t>() != 0 && rayCount.get<int64_t>() < 2))
            Say(lookerPath, "rayCount is " + rayCount.dump() + "; it must be 0 or at least 2");
        std::set<std::string> racerLayers = {kRacerLayer};
        for (const std::string& racer : RacerPaths(level)) {
            if (const json* object = Find(racer); object != nullptr && object->contains("layer"))
                racerLayers.insert(object->value("layer", ""));
        }
        for (const std::string& layer : racerLayers) {
            if (!HasLayer(*looker, layer))
                Say(lookerPath, "rayMask leaves out the racers' layer \"" + layer + "\"");
        }
    }

    static std::vector<std::string> RacerPaths(const json& level) {
        std::vector<std::string> paths;
        const json racers = level.value("aiPlayers", json::array());
        if (racers.is_array()) {
            for (const json& racer : racers)
                paths.push_back(racer.is_string() ? racer.get<std::string>() : racer.dump());
        }
        return paths;
    }

    void CheckRacers(const json& level, const std::string& levelPath) {
        const std::vector<std::string> racers = RacerPaths(level);
        if (racers.empty())
            Say(levelPath, "no computer racers in aiPlayers");
        for (const std::string& path : racers) {
            const json* racer = Find(path);
            if (racer == nullptr) {
                Say(levelPath, "aiPlayers names no object at \"" + path + "\"");
                continue;
            }
            if (racer->value("tag", "") != "AI")
                Say(path, "a racer in aiPlayers not tagged \"AI\"");
            if (Component(*racer, "AI") == nullptr)
                Say(path, "a racer in aiPlayers without an AI component");
        }
    }

    std::string file;
    std::vector<std::string>& lines;
    const json* root = nullptr;
    std::string rootName;
};

}  // namespace

std::vector<std::string> ValidateLevels(const std::filesystem::path& assetsDirectory) {
    std::vector<std::string> lines;
    const std::filesystem::path folder = assetsDirectory / "levels";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return lines;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const std::string name = "levels/" + path.filename().string();
        std::ifstream file(path);
        const json document = json::parse(file, nullptr, false);
        LevelCheck check(name, lines);
        if (document.is_discarded()) {
            lines.push_back(name + ": (file): not valid JSON");
            continue;
        }
        check.Run(document);
    }
    return lines;
}

}  // namespace tools
