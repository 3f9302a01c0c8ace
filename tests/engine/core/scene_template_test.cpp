// Template files inside scene files: the main scene lists its levels as instances of their files, each
// instance may rename, move, turn, tag and switch off its copy; a template may include others. A missing
// file, a path out of the assets folder or a template that includes itself is refused with one line and
// leaves nothing in the scene.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

// Registered by the fixture so that template files can carry a component with references. It
// stands both on the root of level1.json and on the root of gate.json, so one type checks
// references at both depths of nesting.
class Door : public Component {
    ENGINE_COMPONENT("Door")
public:
    // The files give a path to an object, and the handle takes that object's Transform:
    // "Level/Hinge" ends up as the transform of the Hinge child.
    Handle<Transform> hinge;
    Handle<GameObject> spawn;
    // Counts OnCreate calls. It is left out of Reflect, so a scene file cannot set it and a change
    // can only come from the engine calling OnCreate.
    int32_t creates = 0;
    void OnCreate() override { ++creates; }
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("hinge", hinge);
        visitor.Field("spawn", spawn);
    }
};

// Sits in the main scene, outside the instances, and points into them. `door` targets an
// instance's root, `gateDoor` a template nested in an instance, and `spawn` a plain child of one.
class Switch : public Component {
    ENGINE_COMPONENT("Switch")
public:
    Handle<Door> door;
    Handle<Door> gateDoor;
    Handle<GameObject> spawn;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("door", door);
        visitor.Field("gateDoor", gateDoor);
        visitor.Field("spawn", spawn);
    }
};

// Names a template without placing it. The symlink test uses it to show that the path in such a
// field is checked while the scene loads, even though nothing is instantiated from it.
class Spawner : public Component {
    ENGINE_COMPONENT("Spawner")
public:
    TemplateRef prefab;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("prefab", prefab); }
};

// Returns the folder above "assets", not "assets" itself. The level in between gives tests a place
// for files that lie outside the assets folder and still vanish with the fixture. The two random
// numbers keep test processes running side by side out of each other's files.
std::filesystem::path MakeAssetsFolder() {
    std::random_device device;
    const auto path = std::filesystem::temp_directory_path() /
                      ("stonesprint-templates-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path / "assets");
    return path;
}

class SceneTemplateTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: `assets` is built from `root`, and the harness
    // is given `assets`. Reordering these three lines would read a path before it is constructed.
    const std::filesystem::path root = MakeAssetsFolder();
    const std::filesystem::path assets = root / "assets";
    Harness harness{1, assets};

    // Runs before each test body, including those of the derived BadTemplateTest, so the component
    // types, the layer, the tags and the two good template files can be taken for granted
    // everywhere below.
    SceneTemplateTest() {
        harness.Components().Register<Door>();
        harness.Components().Register<Switch>();
        harness.Components().Register<Spawner>();
        // Makes "layer": "Platform" in a scene resolve to 9, which the first test reads back.
        // "Lava" is left undefined on purpose for the bad override case.
        harness.GetRuntime().Project().SetLayerName(9, "Platform");
        harness.GetRuntime().Project().AddTag("Finish");
        harness.GetRuntime().Project().AddTag("Player");
        // References inside a template start at the template's own root name, here "Level",
        // although the main scene names its copies Level1 and Level2. The non-default tag,
        // position and scale let a test tell a kept template value from an overridden one.
        Write("levels/level1.json", R"({"objects": [{"name": "Level", "tag": "Finish", "position": [0, 0, 5],
            "scale": [2, 2, 2],
            "components": [{"type": "Door", "hinge": "Level/Hinge", "spawn": "Level/Spawn"}],
            "children": [{"name": "Hinge"}, {"name": "Spawn", "position": [0, 0, 3]},
                         {"template": "props/gate.json", "name": "Gate", "position": [1, 0, 0]}]}]})");
        // The hinge path starts with GateRoot, while level1.json places this file under the name
        // Gate. The reference therefore has to survive a rename as well as the nesting.
        Write("props/gate.json", R"({"objects": [{"name": "GateRoot",
            "components": [{"type": "Door", "hinge": "GateRoot/Post"}], "children": [{"name": "Post"}]}]})");
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. remove_all
    // deletes symlinks without following them, so the link back to `root` made by the symlink test
    // does not send it round in a loop.
    ~SceneTemplateTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Takes a path relative to the assets folder and replaces a file already there. The stream is
    // a temporary that closes at the end of its statement, so the text is on disk before the
    // caller loads it.
    void Write(const std::string& file, const std::string& text) {
        const auto path = assets / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    GameObject& Find(std::string_view path) {
        GameObject* found = harness.GetScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};

// Two instances of one file with complementary overrides: Level1 sets active, position and
// rotation, Level2 sets tag, layer and scale. What one overrides the other mostly leaves alone, so
// both the override and the template's value are seen.
const char* kMain = R"({"objects": [
  {"template": "levels/level1.json", "name": "Level1", "active": false, "position": [0, 0, 40],
   "rotation": [0, 90, 0]},
  {"template": "levels/level1.json", "name": "Level2", "tag": "Player", "layer": "Platform",
   "scale": [1, 1, 1]},
  {"name": "Panel", "components": [{"type": "Switch", "door": "Level2", "gateDoor": "Level2/Gate",
                                    "spawn": "Level1/Spawn"}]}
]})";

TEST_F(SceneTemplateTest, TheMainSceneListsItsLevelsByFile) {
    ASSERT_TRUE(harness.LoadSceneText(kMain, "scenes/main.json"));
    // ASSERT ends the test at the first missing path, so the lookups below can rely on these
    // objects being there.
    for (const char* path : {"Level1", "Level1/Hinge", "Level1/Spawn", "Level2", "Level2/Hinge",
                             "Level2/Gate", "Level2/Gate/Post", "Panel"}) {
        ASSERT_NE(harness.GetScene().Find(path), nullptr) << path;
    }
    GameObject& level1 = Find("Level1");
    GameObject& level2 = Find("Level2");
    // Level1, Level2 and Panel. The root object of a template becomes the instance itself, with no
    // wrapper around it, and a nested template counts as a child.
    EXPECT_EQ(harness.GetScene().Roots().size(), 3u);

    // The instance's fields override the template's; the rest stays as the template has it.
    EXPECT_FALSE(level1.ActiveSelf());
    // An override replaces the template's value and is not combined with it: z is 40, not 5 + 40.
    // In the same way Level2's scale below is 1, not 2 * 1.
    EXPECT_EQ(level1.GetTransform().LocalPosition(), glm::vec3(0, 0, 40));
    EXPECT_NEAR(level1.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(level1.Tag(), "Finish");
    EXPECT_EQ(level1.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_TRUE(level2.ActiveSelf());
    EXPECT_EQ(level2.GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(level2.Tag(), "Player");
    EXPECT_EQ(level2.Layer(), 9);
    EXPECT_EQ(level2.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(Find("Level2/Gate").GetTransform().LocalPosition(), glm::vec3(1, 0, 0));

    // Each instance's references point into that instance, nested templates included.
    const Door* door1 = level1.GetComponent<Door>();
    const Door* door2 = level2.GetComponent<Door>();
    EXPECT_EQ(door1->hinge.Get(), &Find("Level1/Hinge").GetTransform());
    EXPECT_EQ(door1->spawn.Get(), &Find("Level1/Spawn"));
    EXPECT_EQ(door2->hinge.Get(), &Find("Level2/Hinge").GetTransform());
    // Both renames apply at once: "GateRoot/Post" in gate.json becomes Gate/Post inside the level,
    // and the level itself is Level2.
    EXPECT_EQ(Find("Level2/Gate").GetComponent<Door>()->hinge.Get(),
              &Find("Level2/Gate/Post").GetTransform());
    // The scene reaches into its instances by the instances' names.
    const Switch* panel = Find("Panel").GetComponent<Switch>();
    EXPECT_EQ(panel->door.Get(), door2);
    EXPECT_EQ(panel->gateDoor.Get(), Find("Level2/Gate").GetComponent<Door>());
    // Level1 is inactive at this point, yet a reference to one of its children still resolves.
    EXPECT_EQ(panel->spawn.Get(), &Find("Level1/Spawn"));

    // A level listed as inactive waits: nothing of it is created until it is switched on.
    EXPECT_EQ(door1->creates, 0);
    EXPECT_EQ(door2->creates, 1);
    // No Advance follows, so OnCreate has to run within SetActive itself, and exactly once.
    level1.SetActive(true);
    EXPECT_EQ(door1->creates, 1);
}

TEST_F(SceneTemplateTest, InstantiatePlacesATemplateThatIncludesAnother) {
    // The "." in the path is deliberate: a spelling that is not in its shortest form but stays
    // inside the folder must still be accepted.
    GameObject* level = harness.GetRuntime().Instantiate(TemplateRef{"levels/./level1.json"});
    ASSERT_NE(level, nullptr);
    // There is no instance entry to rename the copy, so the root keeps the name from its file.
    EXPECT_EQ(level->Name(), "Level");
    Transform* gate = level->GetTransform().Find("Gate");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->Find("Post"), nullptr);
    EXPECT_EQ(gate->GetGameObject().GetComponent<Door>()->hinge.Get(), gate->Find("Post"));
}

// One refused scene: the entry that breaks it, the files that entry needs, and the full text of
// the single error expected.
struct BadTemplate {
    const char* what;
    // The main scene's last entry; a good object and a good instance come before it.
    std::string instance;
    // Files written under the assets folder first.
    std::vector<std::pair<std::string, std::string>> files;
    // "{assets}" stands for the assets folder.
    std::string error;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as BadTemplate. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadTemplate& bad, std::ostream* out) {
    *out << bad.what;
}

// SceneTemplateTest already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class BadTemplateTest : public SceneTemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, IsRefusedWithOneLineAndLeavesNothing) {
    for (const auto& [file, text] : GetParam().files)
        Write(file, text);
    // Puts a real, loadable file where "../outside.json" leads. A loader that followed the path
    // would succeed, so the refusal must come from the path check and not from a missing file.
    std::ofstream(root / "outside.json") << R"({"objects": [{"name": "Secret"}]})";
    // An object from before the load, which must outlive it. The final count of 1 shows that a
    // failed load removes what it placed and nothing else.
    harness.GetScene().CreateObject("AlreadyHere");
    // The bad entry comes third, after a plain object and a working instance, so there is
    // something to undo. Its index is 2, which is why the case without a name is reported as
    // object '#2'.
    const std::string scene = R"({"objects": [{"name": "Before"}, {"template": "levels/level1.json"}, )" +
                              GetParam().instance + "]}";
    std::string error = GetParam().error;
    // The table of cases is built before a fixture has picked its random folder, so the real path
    // is filled in here. 8 is the length of "{assets}".
    for (size_t at = error.find("{assets}"); at != std::string::npos; at = error.find("{assets}"))
        error.replace(at, 8, assets.string());

    LogCapture log;
    EXPECT_FALSE(harness.LoadSceneText(scene, "scenes/main.json"));
    // Comparing the whole list checks the wording and also that no second error follows the first.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{error});
    harness.Advance();
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 1u);
}

// The start of each error tells which file is at fault. A bad entry in the main scene is reported
// under scenes/main.json, a fault within a template under that template's path. For the cycle
// through two files, a.json places b.json and b.json names a.json again, so the error belongs to
// b.json, the file whose entry closes the loop, and the chain lists a, b, a.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadTemplate{"missing file",
                    R"({"template": "levels/missing.json", "name": "L"})",
                    {},
                    "scenes/main.json: object 'L': template 'levels/missing.json': cannot open the scene "
                    "file (No such file or directory)"},
        BadTemplate{
            "up out of the folder",
            R"({"template": "../outside.json", "name": "L"})",
            {},
            "scenes/main.json: object 'L': template '../outside.json': the path leaves the assets folder"},
        BadTemplate{"out of the folder through a subfolder",
                    R"({"template": "levels/../../outside.json", "name": "L"})",
                    {},
                    "scenes/main.json: object 'L': template 'levels/../../outside.json': the path leaves the "
                    "assets folder"},
        BadTemplate{
            "absolute path",
            R"({"template": "/tmp/outside.json", "name": "L"})",
            {},
            "scenes/main.json: object 'L': template '/tmp/outside.json': a template path is relative to "
            "the assets folder"},
        BadTemplate{
            "not a text",
            R"({"template": 5})",
            {},
            "scenes/main.json: object '#2': \"template\" must be a text: a template file under the assets "
            "folder"},
        BadTemplate{
            "includes itself",
            R"({"template": "levels/self.json", "name": "L"})",
            {{"levels/self.json",
              R"({"objects": [{"name": "Self", "children": [{"template": "levels/self.json", "name": "Again"}]}]})"}},
            "{assets}/levels/self.json: object 'Self/Again': template 'levels/self.json' includes itself "
            "(levels/self.json -> levels/self.json)"},
        BadTemplate{
            "includes itself through another",
            R"({"template": "levels/a.json", "name": "L"})",
            {{"levels/a.json",
              R"({"objects": [{"name": "A", "children": [{"template": "levels/b.json"}]}]})"},
             {"levels/b.json",
              R"({"objects": [{"name": "B", "children": [{"template": "levels/a.json", "name": "BackToA"}]}]})"}},
            "{assets}/levels/b.json: object 'B/BackToA': template 'levels/a.json' includes itself "
            "(levels/a.json -> levels/b.json -> levels/a.json)"},
        BadTemplate{"two top-level objects",
                    R"({"template": "levels/two.json", "name": "L"})",
                    {{"levels/two.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})"}},
                    "{assets}/levels/two.json: a template file holds exactly one top-level object, not 2"},
        BadTemplate{
            "components on an instance",
            R"({"template": "levels/level1.json", "name": "L", "components": [{"type": "Door"}]})",
            {},
            "scenes/main.json: object 'L': a template instance takes no \"components\": they belong in "
            "the template file"},
        BadTemplate{"a bad override",
                    R"({"template": "levels/level1.json", "name": "L", "layer": "Lava"})",
                    {},
                    "scenes/main.json: object 'L': layer 'Lava' is not defined in the project settings"},
        BadTemplate{
            "a bad file inside the template",
            R"({"template": "levels/broken.json", "name": "L"})",
            {{"levels/broken.json",
              R"({"objects": [{"name": "Broken", "children": [{"name": "Child", "components": [{"type": "Nope"}]}]}]})"}},
            "{assets}/levels/broken.json: object 'Broken/Child': unknown component type 'Nope'"},
        BadTemplate{
            "a broken reference inside the template",
            R"({"template": "levels/badref.json", "name": "L"})",
            {{"levels/badref.json",
              R"({"objects": [{"name": "BadRef", "components": [{"type": "Door", "hinge": "BadRef/Nowhere"}]}]})"}},
            "{assets}/levels/badref.json: object 'BadRef': component 'Door': field 'hinge': broken "
            "reference: no object at path 'BadRef/Nowhere'"}));

// Six files of a few hundred bytes, each placing the next twelve times, would make 271,453 objects; a few
// more make millions and run out of memory. The load stops at the bound, before the next object is made.
TEST_F(SceneTemplateTest, TemplatesThatMultiplyAreRefusedAtTheBoundOfObjectsOneLoadPlaces) {
    // Files m1 to m5 each place the next one twelve times, and m6 is a single object: 1 + 12 + 144
    // + 1728 + 20736 + 248832 = 271453.
    for (int level = 1; level < 6; ++level) {
        std::string children;
        for (int i = 0; i < 12; ++i) {
            children += std::string(i == 0 ? "" : ", ") + R"({"template": "levels/m)" +
                        std::to_string(level + 1) + R"(.json", "name": "C)" + std::to_string(i) + "\"}";
        }
        Write("levels/m" + std::to_string(level) + ".json", R"({"objects": [{"name": "M)" +
                                                                std::to_string(level) +
                                                                R"(", "children": [)" + children + "]}]}");
    }
    // The chain ends here without naming an earlier file, so the check for self-inclusion has
    // nothing to object to and only the count can stop the load.
    Write("levels/m6.json", R"({"objects": [{"name": "M6"}]})");

    LogCapture log;
    EXPECT_FALSE(harness.LoadSceneText(R"({"objects": [{"template": "levels/m1.json", "name": "Top"}]})",
                                       "scenes/main.json"));
    // Counted depth first with parents before children, object 100001 is one of the M6 leaves, so
    // the error names m6.json and not the scene that started it all.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{(assets / "levels/m6.json").string() +
                                                     ": object 'M6': placing more than 100000 objects, the "
                                                     "most one scene may place (template instances count "
                                                     "with all they place)"});
    harness.Advance();
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
}

TEST_F(SceneTemplateTest, OneLoadMayPlaceExactlyTheBoundOfObjects) {
    // The root and its nine unnamed children make ten objects per instance.
    Write("props/ten.json",
          R"({"objects": [{"name": "Ten", "children": [{}, {}, {}, {}, {}, {}, {}, {}, {}]}]})");
    std::string instances;
    // With ten objects in each instance this meets the bound exactly, as long as kMaxSceneObjects
    // is a multiple of 10.
    for (size_t i = 0; i < kMaxSceneObjects / 10; ++i)
        instances += std::string(i == 0 ? "" : ", ") + R"({"template": "props/ten.json"})";
    for (const bool isOneMore : {false, true}) {
        SCOPED_TRACE(isOneMore ? "one more" : "exactly the bound");
        // A new harness for each round keeps the objects of the first, successful load out of the
        // second count. It needs no registered components because ten.json uses none.
        Harness fresh{1, assets};
        LogCapture log;
        // The extra object is a plain one, which shows that ordinary objects and those placed by
        // templates draw on the same limit.
        const std::string scene =
            R"({"objects": [)" + instances + (isOneMore ? R"(, {"name": "Last"}]})" : "]}");
        EXPECT_EQ(fresh.LoadSceneText(scene, "scenes/main.json"), !isOneMore);
        EXPECT_EQ(log.Errors().size(), isOneMore ? 1u : 0u);
        fresh.Advance();
        // One object too many discards the whole scene; it is not cut off at the bound.
        EXPECT_EQ(fresh.GetScene().LiveObjectCount(), isOneMore ? 0u : kMaxSceneObjects);
    }
}

TEST_F(SceneTemplateTest, InstantiateRefusesTheSameFilesWithOneLine) {
    std::ofstream(root / "outside.json") << R"({"objects": [{"name": "Secret"}]})";
    Write("levels/two.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})");
    Write(
        "levels/self.json",
        R"({"objects": [{"name": "Self", "children": [{"template": "levels/self.json", "name": "Again"}]}]})");
    // Faults in the path itself are reported as "Cannot place template", as there is no scene file
    // to blame. Faults found inside a template start with that file's path, just as they do when a
    // scene is loaded.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../outside.json", "Cannot place template '../outside.json': the path leaves the assets folder"},
        {"", "Cannot place template '': no template file is set"},
        {"levels/two.json", (assets / "levels/two.json").string() +
                                ": a template file holds exactly one top-level object, not 2"},
        {"levels/self.json", (assets / "levels/self.json").string() +
                                 ": object 'Self/Again': template 'levels/self.json' includes itself "
                                 "(levels/self.json -> levels/self.json)"},
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file);
        LogCapture log;
        EXPECT_EQ(harness.GetRuntime().Instantiate(TemplateRef{file}), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{error});
        harness.Advance();
        EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
    }
}

// A symlink inside the assets folder may lead anywhere; the path is followed before anything is read.
TEST_F(SceneTemplateTest, SymlinksThatLeaveTheAssetsFolderAreRefusedWhereverATemplateIsNamed) {
    std::ofstream(root / "outside.json") << R"({"objects": [{"name": "Secret"}]})";
    // The levels folder already exists, since the fixture's constructor wrote level1.json into it.
    std::filesystem::create_symlink(root / "outside.json", assets / "levels" / "escape.json");
    // Links a directory back to `root`, so elsewhere/outside.json reaches the outside file through
    // a folder and not through a link to the file itself.
    std::filesystem::create_directory_symlink(root, assets / "elsewhere");
    // A relative link target is resolved from the link's own folder, so this one leads to
    // levels/level1.json and stays inside.
    std::filesystem::create_symlink("level1.json", assets / "levels" / "alias.json");
    // Neither path contains "..", so its text alone looks harmless; only following the links shows
    // where it ends.
    for (const std::string file : {"levels/escape.json", "elsewhere/outside.json"}) {
        SCOPED_TRACE(file);
        const std::string leaves = "template '" + file + "': the path leaves the assets folder";
        // Two ways for a scene to name a template: an instance entry, and a component's template
        // field. Both must give the same reason, each after its own location.
        const std::pair<std::string, std::string> cases[] = {
            {R"({"objects": [{"template": ")" + file + R"(", "name": "L"}]})",
             "scenes/main.json: object 'L': " + leaves},
            {R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "prefab": ")" + file +
                 "\"}]}]}",
             "scenes/main.json: object 'S': component 'Spawner': field 'prefab': " + leaves},
        };
        for (const auto& [scene, line] : cases) {
            LogCapture log;
            EXPECT_FALSE(harness.LoadSceneText(scene, "scenes/main.json"));
            EXPECT_EQ(log.Errors(), std::vector<std::string>{line});
            harness.Advance();
            EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
        }
        // The third way, placing from code, is held to the same rule.
        LogCapture log;
        EXPECT_EQ(harness.GetRuntime().Instantiate(TemplateRef{file}), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Cannot place template '" + file +
                                                         "': the path leaves the assets folder"});
        EXPECT_EQ(harness.GetScene().Find("Secret"), nullptr);
    }
    // A link that stays inside is a path like any other, and a template field may name a file not yet
    // written.
    LogCapture log;
    // alias.json must load as level1.json does, while levels/later.json does not exist. A template
    // field is thus checked for where its path leads, not for whether the file is there.
    EXPECT_TRUE(harness.LoadSceneText(R"({"objects": [{"template": "levels/alias.json", "name": "L"},
        {"name": "S", "components": [{"type": "Spawner", "prefab": "levels/later.json"}]}]})"));
    EXPECT_NE(harness.GetScene().Find("L/Hinge"), nullptr);
    // Checks every captured line and not just the errors, so a warning about the file not yet
    // written would fail here too.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
