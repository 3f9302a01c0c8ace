#include "tools/level_validator.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A fresh assets folder with a levels/ subfolder, removed with the test.
class AssetsFolder {
public:
    AssetsFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("stonesprint-validator-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path / "levels");
    }
    ~AssetsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / "levels" / name) << text;
    }
    std::filesystem::path path;
};

// The smallest sound level: a spawn at z 2, a finish trigger at z 40, a watcher with one look set and
// rays that see the racers, one computer racer.
json SoundLevel() {
    return json::parse(R"({"objects": [{"name": "L", "components": [{"type": "LevelObject",
        "aiPlayers": ["L/Racers/R1"], "playerSpawnPoint": "L/Spawn", "finishLine": "L/Finish",
        "looker": "L/Watcher"}],
      "children": [
        {"name": "Spawn", "position": [0, 0, 2]},
        {"name": "Racers", "children": [{"name": "R1", "layer": "Character", "tag": "AI",
          "components": [{"type": "AI"}]}]},
        {"name": "Finish", "position": [0, 0, 40], "children": [{"name": "Trigger", "tag": "Finish",
          "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
        {"name": "Watcher", "position": [0, 0, 50], "components": [{"type": "Looker", "rayCount": 20,
          "rayMask": {"layers": ["Character", "Obstacle"]},
          "lookAroundSets": [{"lookSets": [{"blendValue": 0.5}]}]}]}
      ]}]})");
}

json& Part(json& level, const std::string& name) {
    for (json& child : level["objects"][0]["children"]) {
        if (child["name"] == name)
            return child;
    }
    throw std::runtime_error("no " + name);
}

struct FaultCase {
    const char* name;
    std::function<void(json&)> breakIt;
    std::vector<std::string> lines;
};

TEST(LevelValidator, EachFaultIsOneLineNamingTheFileAndTheObject) {
    const std::vector<FaultCase> cases{
        {"no_spawn",
         [](json& l) { l["objects"][0]["components"][0]["playerSpawnPoint"] = "L/Nowhere"; },
         {"levels/no_spawn.json: L:LevelObject: no spawn point (playerSpawnPoint \"L/Nowhere\" names no "
          "object)"}},
        {"no_finish_tag",
         [](json& l) { Part(l, "Finish")["children"][0]["tag"] = "Untagged"; },
         {"levels/no_finish_tag.json: L/Finish: no trigger BoxCollider tagged \"Finish\""}},
        {"solid_finish",
         [](json& l) { Part(l, "Finish")["children"][0]["components"][0]["isTrigger"] = false; },
         {"levels/solid_finish.json: L/Finish: no trigger BoxCollider tagged \"Finish\""}},
        {"no_look_set",
         [](json& l) { Part(l, "Watcher")["components"][0]["lookAroundSets"] = json::array(); },
         {"levels/no_look_set.json: L/Watcher:Looker: no look set in lookAroundSets"}},
        {"empty_pack",
         [](json& l) {
             Part(l, "Watcher")["components"][0]["lookAroundSets"][0]["lookSets"] = json::array();
         },
         {"levels/empty_pack.json: L/Watcher:Looker: no look set in lookAroundSets"}},
        {"one_ray",
         [](json& l) { Part(l, "Watcher")["components"][0]["rayCount"] = 1; },
         {"levels/one_ray.json: L/Watcher:Looker: rayCount is 1; it must be 0 or at least 2"}},
        {"blind_rays",
         [](json& l) {
             Part(l, "Watcher")["components"][0]["rayMask"]["layers"] = json::array({"Obstacle"});
         },
         {"levels/blind_rays.json: L/Watcher:Looker: rayMask leaves out the racers' layer \"Character\""}},
        {"untagged_racer",
         [](json& l) { Part(l, "Racers")["children"][0]["tag"] = "Player"; },
         {"levels/untagged_racer.json: L/Racers/R1: a racer in aiPlayers not tagged \"AI\""}},
        {"finish_behind",
         [](json& l) { Part(l, "Finish")["position"][2] = -5; },
         {"levels/finish_behind.json: L/Finish: the finish line is not ahead of the spawn point along +z"}},
        {"no_watcher",
         [](json& l) { l["objects"][0]["components"][0].erase("looker"); },
         {"levels/no_watcher.json: L:LevelObject: no watcher (looker \"\" names no object)"}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        AssetsFolder assets;
        json level = SoundLevel();
        c.breakIt(level);
        assets.Write(std::string(c.name) + ".json", level.dump(1));
        EXPECT_EQ(tools::ValidateLevels(assets.path), c.lines);
    }
}

TEST(LevelValidator, SoundLevelsPassAndEveryBrokenFileIsReportedInNameOrder) {
    AssetsFolder assets;
    assets.Write("a_sound.json", SoundLevel().dump());
    EXPECT_EQ(tools::ValidateLevels(assets.path), std::vector<std::string>{});
    assets.Write("c_garbage.json", "{not json");
    json noLevel = SoundLevel();
    noLevel["objects"][0]["components"] = json::array();
    assets.Write("b_plain.json", noLevel.dump());
    assets.Write("notes.txt", "not a level");
    EXPECT_EQ(tools::ValidateLevels(assets.path),
              (std::vector<std::string>{"levels/b_plain.json: L: no LevelObject component",
                                        "levels/c_garbage.json: (file): not valid JSON"}));
}

TEST(LevelValidator, TheShippedLevelsAreSound) {
    EXPECT_EQ(tools::ValidateLevels(STONESPRINT_ASSETS_DIR), std::vector<std::string>{});
}

}  // namespace
