#include "tools/level_validator.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/scene_file.h"

namespace tools {

namespace {

using nlohmann::json;

// The layer every racer's capsule is on, the player's included; the watcher's rays must see it.
constexpr const char* kRacerLayer = "Character";

// The line with its control bytes written as JSON escapes ("\n", "\u001b"): names come from the file, and
// a newline or a terminal's escape in one must neither split the report nor reach the terminal raw.
std::string Printable(const std::string& line) {
    std::string text;
    text.reserve(line.size());
    for (const char byte : line) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code != 0x7f) {
            text += byte;
        } else if (byte == '\n') {
            text += "\\n";
        } else if (byte == '\t') {
            text += "\\t";
        } else if (byte == '\r') {
            text += "\\r";
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            text += "\\u00";
            text += kHex[code >> 4];
            text += kHex[code & 0xf];
        }
    }
    return text;
}

// The member's text, or "" when it is missing or of another type (json::value would throw on a number).
std::string Text(const json& object, const char* key) {
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool Flag(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The member when it is an array, or an empty one.
const json& Array(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object())
        return empty;
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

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
        rootName = Text(*root, "name");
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
            Say(Text(*level, "finishLine"), "the finish line is not ahead of the spawn point along +z");
        }
    }

private:
    void Say(const std::string& path, const std::string& problem) {
        lines.push_back(Printable(file + ": " + path + ": " + problem));
    }

    static const json* Component(const json& object, const std::string& type) {
        for (const json& component : Array(object, "components")) {
            if (Text(component, "type") == type)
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
                for (const json& child : Array(*object, "children")) {
                    if (child.is_object() && Text(child, "name") == name) {
                        next = &child;
                        break;
                    }
                }
                if (next == nullptr)
                    return nullptr;
                object = next;
            }
            const json& position = Array(*object, "position");
            if (position.size() == 3 && position[2].is_number())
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
        const std::string path = Text(component, field.c_str());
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

    // Whether `object` or anything under it is a trigger box tagged "Finish". A finish line may hold a chain
    // of children as deep as the loader allows, so the walk keeps its own stack instead of recursing.
    static bool HasFinishTrigger(const json& object) {
        std::vector<const json*> pending{&object};
        while (!pending.empty()) {
            const json& next = *pending.back();
            pending.pop_back();
            if (Text(next, "tag") == "Finish") {
                const json* box = Component(next, "BoxCollider");
                if (box != nullptr && Flag(*box, "isTrigger"))
                    return true;
            }
            for (const json& child : Array(next, "children")) {
                if (child.is_object())
                    pending.push_back(&child);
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
            Say(Text(level, "finishLine"), "no trigger BoxCollider tagged \"Finish\"");
            return std::nullopt;
        }
        return z;
    }

    static bool HasLayer(const json& component, const std::string& layer) {
        const auto mask = component.find("rayMask");
        if (mask == component.end())
            return false;
        const json& layers = Array(*mask, "layers");
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    void CheckWatcher(const json& level, const std::string& levelPath) {
        const json* watcher = Follow(level, "looker", levelPath, "watcher");
        if (watcher == nullptr)
            return;
        const std::string path = Text(level, "looker");
        const json* looker = Component(*watcher, "Looker");
        if (looker == nullptr) {
            Say(path, "no Looker component");
            return;
        }
        const std::string lookerPath = path + ":Looker";
        bool hasLookSet = false;
        for (const json& pack : Array(*looker, "lookAroundSets"))
            hasLookSet = hasLookSet || !Array(pack, "lookSets").empty();
        if (!hasLookSet)
            Say(lookerPath, "no look set in lookAroundSets");
        const json rayCount = looker->value("rayCount", json(10));
        if (!rayCount.is_number_integer() || (rayCount.get<int64_t>() != 0 && rayCount.get<int64_t>() < 2))
            Say(lookerPath, "rayCount is " + rayCount.dump() + "; it must be 0 or at least 2");
        std::set<std::string> racerLayers = {kRacerLayer};
        for (const std::string& racer : RacerPaths(level)) {
            if (const json* object = Find(racer); object != nullptr && object->contains("layer"))
                racerLayers.insert(Text(*object, "layer"));
        }
        for (const std::string& layer : racerLayers) {
            if (!HasLayer(*looker, layer))
                Say(lookerPath, "rayMask leaves out the racers' layer \"" + layer + "\"");
        }
    }

    static std::vector<std::string> RacerPaths(const json& level) {
        std::vector<std::string> paths;
        for (const json& racer : Array(level, "aiPlayers"))
            paths.push_back(racer.is_string() ? racer.get<std::string>() : racer.dump());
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
            if (Text(*racer, "tag") != "AI")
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
    if (!std::filesystem::is_directory(folder, error)) {
        lines.push_back(Printable("levels: (folder): not found in " + assetsDirectory.string() +
                                  ": there is no level to check"));
        return lines;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error) {
        lines.push_back("levels: (folder): cannot be listed (" + error.message() + ")");
        return lines;
    }
    if (files.empty()) {
        lines.push_back("levels: (folder): holds no level file (*.json)");
        return lines;
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const std::string name = "levels/" + path.filename().string();
        // Read as the scene loader reads levels: a named pipe or a device is refused, never waited on.
        std::string problem;
        const std::optional<std::string> bytes =
            engine::ReadRegularFile(path, engine::FileKind::Scene, &problem);
        const std::optional<json> document =
            bytes ? engine::ParseJson(*bytes, &problem, engine::kMaxSceneJsonDepth) : std::nullopt;
        if (!document) {
            lines.push_back(Printable(name + ": (file): " + problem));
            continue;
        }
        LevelCheck check(name, lines);
        check.Run(*document);
    }
    return lines;
}

}  // namespace tools
