#include "tools/level_validator.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/engine/core/hostile_files.h"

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
        // Level with the spawn: the race would be won at the start.
        {"finish_level",
         [](json& l) { Part(l, "Finish")["position"][2] = 2; },
         {"levels/finish_level.json: L/Finish: the finish line is not ahead of the spawn point along +z"}},
        // Fields of the wrong type are problems to report, not exceptions.
        {"numeric_reference",
         [](json& l) { l["objects"][0]["components"][0]["finishLine"] = 7; },
         {"levels/numeric_reference.json: L:LevelObject: no finish line (finishLine \"\" names no object)"}},
        {"text_trigger_flag",
         [](json& l) { Part(l, "Finish")["children"][0]["components"][0]["isTrigger"] = "yes"; },
         {"levels/text_trigger_flag.json: L/Finish: no trigger BoxCollider tagged \"Finish\""}},
        // A name from the file cannot split the report or send a terminal its escapes.
        {"control_bytes",
         [](json& l) { l["objects"][0]["components"][0]["aiPlayers"] = json::array({"L/R\n\x1b[2J"}); },
         {"levels/control_bytes.json: L:LevelObject: aiPlayers names no object at \"L/R\\n\\u001b[2J\""}},
        {"numeric_names",
         [](json& l) {
             Part(l, "Racers")["children"][0]["tag"] = 3;
             Part(l, "Watcher")["components"][0]["lookAroundSets"] = json::array({1, json::object()});
         },
         {"levels/numeric_names.json: L/Watcher:Looker: no look set in lookAroundSets",
          "levels/numeric_names.json: L/Racers/R1: a racer in aiPlayers not tagged \"AI\""}},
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
                                        "levels/c_garbage.json: (file): malformed JSON at byte 3: syntax "
                                        "error while parsing object key - invalid literal; last read: "
                                        "'{no'; expected string literal"}));
}

// Runs `work` on a thread whose stack is far smaller than the main thread's: what recurses once per level
// of a deep file overflows it, as it would on a phone's worker thread or under AddressSanitizer.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    auto start = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(LevelValidator, FindsTheFinishTriggerAtTheEndOfAChainAsDeepAsTheLoaderTakes) {
    constexpr int kLinks = 9000;  // under the loader's kMaxSceneDepth
    json level = SoundLevel();
    const json trigger = Part(level, "Finish")["children"][0];
    Part(level, "Finish")["children"] = "@chain@";
    std::string chain;
    for (int i = 0; i < kLinks; ++i)
        chain += R"({"name": "Link", "children": [)";
    chain += trigger.dump();
    for (int i = 0; i < kLinks; ++i)
        chain += "]}";
    std::string text = level.dump();
    text.replace(text.find("\"@chain@\""), 9, "[" + chain + "]");
    AssetsFolder assets;
    assets.Write("deep.json", text);
    std::vector<std::string> lines{"not run"};
    RunOnSmallStack([&] { lines = tools::ValidateLevels(assets.path); });
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST(LevelValidator, NoLevelsFolderOrNoLevelFileIsAProblem) {
    AssetsFolder assets;
    EXPECT_EQ(tools::ValidateLevels(assets.path),
              std::vector<std::string>{"levels: (folder): holds no level file (*.json)"});
    std::filesystem::remove(assets.path / "levels");
    EXPECT_EQ(tools::ValidateLevels(assets.path),
              std::vector<std::string>{"levels: (folder): not found in " + assets.path.string() +
                                       ": there is no level to check"});
}

class HostileLevelFile : public ::testing::TestWithParam<engine::testing::HostileFile> {};

// Beside a sound level, each hostile file is one line and never a hang (a named pipe) or a crash.
TEST_P(HostileLevelFile, IsOneLineAndTheOtherLevelsAreStillChecked) {
    const engine::testing::HostileFile& hostile = GetParam();
    AssetsFolder assets;
    assets.Write("a_sound.json", SoundLevel().dump());
    const std::filesystem::path file = assets.path / "levels" / "hostile.json";
    hostile.make(file, engine::MaxFileBytes(engine::FileKind::Scene));
    const std::vector<std::string> lines = tools::ValidateLevels(assets.path);
    if (std::string(hostile.label) == "missing") {
        EXPECT_EQ(lines, std::vector<std::string>{});
        return;
    }
    const engine::FileKind kind = engine::FileKind::Scene;
    EXPECT_EQ(lines, std::vector<std::string>{
                         "levels/hostile.json: (file): " +
                         hostile.problem(engine::FileKindName(kind), engine::MaxFileBytes(kind))});
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLevelFile, ::testing::ValuesIn(engine::testing::EveryHostileFile()),
                         [](const auto& info) { return std::string(info.param.label); });

// Inputs that once broke the validator (fuzz/regressions/level_validator/): each is checked to the end,
// with its problems as lines naming it.
TEST(LevelValidator, FuzzRegressionsAreReportedAsProblems) {
    const std::filesystem::path folder = std::filesystem::path(STONESPRINT_ASSETS_DIR).parent_path() /
                                         "fuzz" / "regressions" / "level_validator";
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        AssetsFolder assets;
        std::filesystem::copy_file(entry.path(), assets.path / "levels" / entry.path().filename());
        const std::vector<std::string> lines = tools::ValidateLevels(assets.path);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("levels/" + entry.path().filename().string() + ": ", 0), 0u) << line;
    }
    EXPECT_GT(inputs, 0u);
}

TEST(LevelValidator, TheShippedLevelsAreSound) {
    EXPECT_EQ(tools::ValidateLevels(STONESPRINT_ASSETS_DIR), std::vector<std::string>{});
}

}  // namespace
