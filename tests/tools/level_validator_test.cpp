/*
 * Runs tools::ValidateLevels over throwaway copies of the asset tree and compares the lines it
 * returns with the expected text, so a change to a message's wording or to the order of the lines
 * fails here. A test makes an AssetsFolder, changes files under its levels or scenes folder, then
 * validates that copy; the replacement levels are fixtures read from kLevels. The fuzz inputs get
 * a looser check, on the start of each line only.
 */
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

#include "tests/engine/core/hostile_files.h"

namespace {

// A fresh copy of the shipped assets (main scene, pieces, levels and all), removed with the test.
class AssetsFolder {
public:
    AssetsFolder() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one program apart: the third folder of process 812 ends in "-812-3".
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("stonesprint-validator-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::copy(STONESPRINT_ASSETS_DIR, path, std::filesystem::copy_options::recursive);
    }
    ~AssetsFolder() {
        // With an error_code remove_all reports failure without a filesystem exception; one
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::string& name, const std::string& text) const {
        // Truncating replaces a shipped level of that name entirely. The stream is a temporary, so
        // it is flushed and closed at the end of the statement, before the validator opens the
        // file.
        std::ofstream(path / "levels" / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::filesystem::path path;
};

// The macro must not end in a slash: parent_path() of "x/assets/" is "x/assets", not "x", and the
// fixtures would then be looked for inside the assets.
const std::filesystem::path kLevels =
    std::filesystem::path(STONESPRINT_ASSETS_DIR).parent_path() / "tests" / "tools" / "levels";

// Binary mode keeps the bytes as they are, which the README comparison relies on. A file that
// can't be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `work` on a thread whose stack is far smaller than the main thread's: what recurses once per level
// of a deep file overflows it, as it would on a phone's worker thread or under AddressSanitizer.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    // A failed ASSERT returns from this helper only, not from the test that called it, so the
    // caller has to notice for itself that its work never ran.
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    // pthread_create takes a plain function pointer, which only a lambda without captures converts
    // to, so `work` travels through the void pointer instead.
    auto start = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The const_cast only fits the void* parameter; the lambda casts back to const. Passing the
    // address of `work` is sound because the join below waits for the thread before this function
    // returns.
    ASSERT_EQ(pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Each file under tests/tools/levels/ holds one fault of the right level (right.json), played as the
// first level; the validator gives exactly these lines.
struct BrokenLevel {
    const char* file;
    // Compared as a whole vector, so a missing line, an extra one or a different order fails.
    std::vector<std::string> lines;
};

TEST(LevelValidator, EachBrokenLevelIsCaughtWithItsLine) {
    const std::string l1 = "levels/level1.json: ";
    const std::vector<BrokenLevel> cases{
        {"racer_off_ground", {l1 + "Level1/Racers/Racer1: not on the ground: y 2 where the ground's top is y 0; "
                                   "set its y to 0"}},
        {"racer_outside_walls", {l1 + "Level1/Racers/Racer1: outside the track's walls: no wall to its left "
                                      "(-x) at x -8, z 3; move it between the walls"}},
        {"racer_past_finish", {l1 + "Level1/Racers/Racer1: past the finish: z 62 is not before the finish "
                                    "line at z 60; move it back (the track runs along +z)"}},
        {"spawn_outside_walls", {l1 + "Level1/SpawnPoint: outside the track's walls: no wall to its right (+x) "
                                      "at x 9, z 3; move it between the walls"}},
        {"spawn_off_ground", {l1 + "Level1/SpawnPoint: not on the ground: y 1.5 where the ground's top is y 0; "
                                   "set its y to 0"}},
        {"spawn_past_finish",
         {l1 + "Level1/FinishLine: the finish line (z 60) is not ahead of the spawn point (z 64) along +z: move "
               "it further along +z",
          l1 + "Level1/SpawnPoint: past the finish: z 64 is not before the finish line at z 60; move it back "
               "(the track runs along +z)"}},
        {"watcher_short_rays", {l1 + "Level1/Watcher:Looker: maxRayDistance 20 is shorter than the 66 the rays "
                                     "need to reach the start line (z 3): raise it to at least 66"}},
        {"watcher_ray_point_high", {l1 + "Level1/Watcher/RayPoint: the rays leave at height 3, above the racers "
                                         "(1.8 tall), so they pass the racers by: set its y between 0 and 1.8"}},
        {"watcher_wall_in_front", {l1 + "Level1/Watcher:Looker: no look set's rays reach the start line (z 3): "
                                        "every ray at racer height is blocked, first by Level1/Track/Screen; "
                                        "move it or turn a look set (blendValue) past it"}},
        {"watcher_blind", {l1 + "Level1/Watcher:Looker: rayMask leaves out the racers' layer \"Character\": add "
                                "it"}},
        {"watcher_no_look_set", {l1 + "Level1/Watcher:Looker: no look set in lookAroundSets: add at least one"}},
        {"racer_not_listed", {l1 + "Level1/Racers/Racer2: a computer racer left out of aiPlayers: add "
                                   "\"Level1/Racers/Racer2\" to Level1:LevelObject aiPlayers"}},
        {"listed_racer_missing", {l1 + "object 'Level1': component 'LevelObject': field 'aiPlayers[2]': broken "
                                       "reference: no object at path 'Level1/Racers/Racer3'"}},
        {"racer_untagged", {l1 + "Level1/Racers/Racer1: a racer in aiPlayers not tagged \"AI\": tag it \"AI\""}},
        {"reference_into_another_level",
         {l1 + "Level1:LevelObject: \"Level2/FinishLine\" points into levels/level2.json: write "
               "\"Level1/FinishLine\"",
          l1 + "object 'Level1': component 'LevelObject': field 'finishLine': broken reference: no object at "
               "path 'Level2/FinishLine'"}},
        {"finish_without_trigger", {l1 + "Level1/FinishLine: no trigger BoxCollider tagged \"Finish\": give the "
                                         "finish line one (the finish line piece has it)"}},
        {"json_error", {l1 + "(file): malformed JSON at line 43, column 9: syntax error while parsing array - "
                             "unexpected '{'; expected ']'"}},
    };
    for (const BrokenLevel& c : cases) {
        SCOPED_TRACE(c.file);
        // A new copy for each case keeps one fault from leaking into the next. The other shipped
        // levels stay in place, so they must add no lines of their own.
        AssetsFolder assets;
        assets.Write("level1.json", ReadText(kLevels / (std::string(c.file) + ".json")));
        EXPECT_EQ(tools::ValidateLevels(assets.path), c.lines);
    }
}

// The baseline for the broken fixtures: since right.json gives no lines, the lines expected of
// each variant come from its one fault.
TEST(LevelValidator, TheRightLevelPasses) {
    AssetsFolder assets;
    assets.Write("level1.json", ReadText(kLevels / "right.json"));
    EXPECT_EQ(tools::ValidateLevels(assets.path), std::vector<std::string>{});
}

// A level as deep as the loader takes (a chain of empty objects on its track) is read, loaded and checked
// without recursing once per level: the whole check fits a small thread's stack.
TEST(LevelValidator, ALevelAsDeepAsTheLoaderTakesIsCheckedOnASmallStack) {
    // 512 KiB shared among 9000 links leaves about 58 bytes for each, too little for a stack frame
    // per link in any realistic recursion.
    constexpr int kLinks = 9000;  // under the loader's kMaxSceneDepth
    std::string text = ReadText(kLevels / "right.json");
    // This must match the layout of right.json to the space. If the fixture is reindented, the
    // ASSERT_NE below stops the test instead of letting it insert at a wrong place.
    const std::string track = "\"name\": \"Track\",\n          \"children\": [";
    const size_t at = text.find(track);
    ASSERT_NE(at, std::string::npos);
    std::string chain;
    // All the openings come first, then as many closings, so the objects nest. Two links would
    // give {"name": "Link", "children": [{"name": "Link", "children": []}]}.
    for (int i = 0; i < kLinks; ++i)
        chain += R"({"name": "Link", "children": [)";
    for (int i = 0; i < kLinks; ++i)
        chain += "]}";
    // The chain becomes the first child, right after the opening bracket; the comma parts it from
    // the next one, so Track must already have a child for the JSON to stay valid.
    text.insert(at + track.size(), chain + ",");
    AssetsFolder assets;
    assets.Write("level1.json", text);
    // The placeholder makes the comparison fail if the thread never ran; an empty vector would
    // look like a pass.
    std::vector<std::string> lines{"not run"};
    RunOnSmallStack([&] { lines = tools::ValidateLevels(assets.path); });
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// The README's example level is this file, word for word, so the example a designer copies is one that
// loads and passes.
TEST(LevelValidator, TheReadmeShowsTheRightLevelAsItIs) {
    const std::string readme = ReadText(std::filesystem::path(STONESPRINT_ASSETS_DIR).parent_path() / "README.md");
    // The closing fence is joined straight to the file's text, so right.json has to end in a
    // newline for the fence to stand on its own line.
    EXPECT_NE(readme.find("```json\n" + ReadText(kLevels / "right.json") + "```"), std::string::npos);
}

TEST(LevelValidator, TheMainSceneListsEveryLevelFileAndEveryListedFileIsThere) {
    AssetsFolder assets;
    std::string sixth = ReadText(kLevels / "right.json");
    // Renames the root and every path through it. Searching from the start each time still ends,
    // because the replacement does not contain "Level1".
    for (size_t at = sixth.find("Level1"); at != std::string::npos; at = sixth.find("Level1"))
        sixth.replace(at, 6, "Level6");
    assets.Write("level6.json", sixth);
    // Together with the new file this covers both directions in one run: level6 is there but not
    // listed, level5 is listed but not there.
    std::filesystem::remove(assets.path / "levels" / "level5.json");
    EXPECT_EQ(tools::ValidateLevels(assets.path),
              (std::vector<std::string>{
                  "levels/level6.json: (file): not listed by scenes/main.json: add {\"template\": "
                  "\"levels/level6.json\", \"name\": \"Level6\", \"active\": false} to its objects and \"Level6\" "
                  "to its LevelManager's levels",
                  "scenes/main.json: Level5: lists levels/level5.json, which is not there: add the file or "
                  "remove the instance and its name in the LevelManager's levels"}));
}

TEST(LevelValidator, ALevelTheLevelManagerLeavesOutIsNamed) {
    AssetsFolder assets;
    std::string scene = ReadText(assets.path / "scenes/main.json");
    // The newline right after the closing quote is part of the match, so a "Level5" followed by a
    // comma is passed over.
    const size_t at = scene.find("\"Level5\"\n");
    ASSERT_NE(at, std::string::npos);
    // Nine characters are replaced: six letters and digits, two quotes and the newline.
    scene.replace(at, 9, "\"Level4\"\n");
    std::ofstream(assets.path / "scenes/main.json", std::ios::trunc) << scene;
    const std::vector<std::string> lines = tools::ValidateLevels(assets.path);
    // Guards the access to lines[0]. Only that first line is compared, so further lines would not
    // fail the test.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "scenes/main.json: LevelManager: levels leaves out \"Level5\" (levels/level5.json): add "
                        "it where it is to be played");
}

TEST(LevelValidator, NoLevelsFolderOrNoLevelFileIsAProblem) {
    AssetsFolder assets;
    for (const auto& entry : std::filesystem::directory_iterator(assets.path / "levels"))
        std::filesystem::remove(entry.path());
    EXPECT_EQ(tools::ValidateLevels(assets.path),
              std::vector<std::string>{"levels: (folder): holds no level file (*.json)"});
    // remove() deletes a folder only when it is empty, so this step depends on the loop above.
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
    const std::filesystem::path file = assets.path / "levels" / "hostile.json";
    hostile.make(file, engine::MaxFileBytes(engine::FileKind::Scene));
    const std::vector<std::string> lines = tools::ValidateLevels(assets.path);
    // No file was made and the main scene does not list one, so there is nothing to report.
    if (std::string(hostile.label) == "missing") {
        EXPECT_EQ(lines, std::vector<std::string>{});
        return;
    }
    const engine::FileKind kind = engine::FileKind::Scene;
    std::string problem = hostile.problem(engine::FileKindName(kind), engine::MaxFileBytes(kind));
    // The validator says where a JSON error is as an editor does; each hostile file is one line.
    const std::string atByte = "malformed JSON at byte ";
    if (const size_t at = problem.find(atByte); at != std::string::npos)
        problem.replace(at, atByte.size(), "malformed JSON at line 1, column ");
    EXPECT_EQ(lines, std::vector<std::string>{"levels/hostile.json: (file): " + problem});
}

// The labels become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, HostileLevelFile, ::testing::ValuesIn(engine::testing::EveryHostileFile()),
                         [](const auto& info) { return std::string(info.param.label); });

// Inputs that once broke the validator (fuzz/regressions/level_validator/): each is checked to the end,
// with its problems as lines naming it.
TEST(LevelValidator, FuzzRegressionsAreReportedAsProblems) {
    const std::filesystem::path folder = std::filesystem::path(STONESPRINT_ASSETS_DIR).parent_path() /
                                         "fuzz" / "regressions" / "level_validator";
    // Counted so that an emptied folder fails below instead of passing with nothing checked.
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        AssetsFolder assets;
        // The prefix keeps an input from clashing with a shipped level: "a.json" becomes
        // levels/fuzz_a.json.
        std::filesystem::copy_file(entry.path(), assets.path / "levels" / ("fuzz_" + entry.path().filename().string()));
        const std::vector<std::string> lines = tools::ValidateLevels(assets.path);
        ASSERT_FALSE(lines.empty());
        // rfind with start position 0 can match only at index 0, which makes it a test for how the
        // line begins.
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("levels/fuzz_" + entry.path().filename().string() + ": ", 0), 0u) << line;
    }
    EXPECT_GT(inputs, 0u);
}

// No copy is made here: an edit to the shipped assets that yields even one line fails this test.
TEST(LevelValidator, TheShippedLevelsAreSound) {
    EXPECT_EQ(tools::ValidateLevels(STONESPRINT_ASSETS_DIR), std::vector<std::string>{});
}

}  // namespace
