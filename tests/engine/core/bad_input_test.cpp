// Files a hostile or careless user feeds the engine's loaders: each is refused with one exact line, leaves
// nothing behind in the scene, keeps the player's settings and analytics files intact, and never hangs or
// crashes. BadInputTable is the one table of every kind of fault; the suites after it run the shared
// hostile files (special, huge, unparsable) through each core loader.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/animation/animation_system.h"
#include "engine/animation/register_animation_components.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/settings_store.h"
#include "engine/platform/file_analytics_sdk.h"
#include "engine/render/register_render_components.h"
#include "engine/testing/harness.h"
#include "tests/engine/core/file_size_limit.h"
#include "tests/engine/core/hostile_files.h"
#include "tests/engine/core/scratch_assets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Becomes the last part of the test's name, so each label must be unique and hold only letters,
// digits and underscores, as gtest demands.
std::string TestName(const ::testing::TestParamInfo<HostileFile>& info) {
    return info.param.label;
}

// What a row is fed to.
enum class Target : int32_t {
    Scene = 0,      // levels/bad.json, loaded as a scene (its assets beside it)
    Settings = 1,   // the player's settings.json, opened by the settings store
    Analytics = 2,  // analytics.jsonl, written by the analytics SDK
    Project = 3,    // the assets folder's project.json
    Resource = 4,   // resources/bad.json, loaded by name
};

// The assets are what the loaders read; the player's settings and analytics files lie in the
// second folder, outside the first.
struct Paths {
    fs::path assets;
    fs::path data;
};

// One row of the table. The helpers below fill it by position, so a new or moved field has to be
// matched in each of them.
struct BadInput {
    const char* label;
    Target target;
    // Scene, project and resource rows: the text of the file (unless `make` puts something else there).
    std::string text;
    // Writes what the row needs besides: {assets} and {data} are the two folders.
    std::function<void(const Paths&)> make;
    // What the row does with the settings store or the analytics SDK, for rows of those targets.
    std::function<void(SettingsStore&)> useSettings;
    // Analytics rows must set this, since the test calls it directly and an empty std::function
    // throws when called.
    std::function<void(FileAnalyticsSdk&)> useAnalytics;
    // The one error line; "{assets}" and "{data}" stand for the folders, "{aside}" for the name a corrupt
    // settings file was moved to.
    std::string line;
};

// gtest finds this by argument lookup when it prints a parameter. Some rows carry text longer than
// a file-size limit, so the label alone is shown.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.label;
}

std::string Expand(std::string text, const Paths& paths, const std::string& aside = {}) {
    const std::pair<const char*, std::string> names[] = {
        {"{assets}", paths.assets.string()}, {"{data}", paths.data.string()}, {"{aside}", aside}};
    for (const auto& [name, value] : names) {
        // The search goes on behind the inserted value, so a value that contained its own
        // placeholder would not be expanded endlessly. With data at /tmp/d, "{data}/settings.json"
        // becomes "/tmp/d/settings.json".
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, std::string_view(name).size(), value);
    }
    return text;
}

// What is at `file` without reading it (it may be a FIFO): its type and, for a regular file, its size.
std::pair<fs::file_type, uintmax_t> Fingerprint(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to /dev/zero is recorded as a symlink.
    // The error code keeps a missing file from throwing.
    const fs::file_type type = fs::symlink_status(file, ec).type();
    // Other types get size 0, since file_size has no meaning for a pipe or a link to a device. Two
    // regular files of equal size look alike here.
    return {type, type == fs::file_type::regular ? fs::file_size(file, ec) : 0};
}

std::function<void(const Paths&)> Writes(std::string file, std::string text) {
    // Captures copies, because the closure runs in the test, long after the table was built and
    // these arguments are gone.
    return [file, text](const Paths& paths) {
        fs::create_directories((paths.assets / file).parent_path());
        WriteBytes(paths.assets / file, text);
    };
}

std::function<void(const Paths&)> Fifo(std::string file, bool isData = false) {
    return [file, isData](const Paths& paths) {
        const fs::path at = (isData ? paths.data : paths.assets) / file;
        fs::create_directories(at.parent_path());
        // The test has already put good files in the data folder, and mkfifo fails where something
        // exists; removing a missing file is no error.
        fs::remove(at);
        ::mkfifo(at.c_str(), 0600);
    };
}

std::function<void(const Paths&)> DevZero(std::string file, bool isData = false) {
    return [file, isData](const Paths& paths) {
        const fs::path at = (isData ? paths.data : paths.assets) / file;
        // Unlike the two helpers above, this makes no parent folder, so the folder has to exist:
        // the test creates "levels" beforehand.
        fs::remove(at);
        fs::create_symlink("/dev/zero", at);
    };
}

// A chain of objects `levels` deep.
std::string Chain(size_t levels) {
    // Chain(2) is {"objects": [{"name": "n", "children": [{"name": "n", "children": []}]}]}. Each
    // level adds two JSON levels, an object and an array, to the two outer ones.
    std::string text = R"({"objects": [)";
    for (size_t i = 0; i < levels; ++i)
        text += R"({"name": "n", "children": [)";
    for (size_t i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// The name A is fixed because the expected lines of the component rows begin with "object 'A'".
std::string OneObject(const std::string& components) {
    return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// A good file the store can open; the row that only passes a bad key reads its 3 laps back at the
// end.
const char* kSettingsBefore = "{\n    \"laps\": 3\n}\n";
// 54 bytes with its newline. The torn-line row sets its size limit from this length, and the test
// requires the file to still begin with exactly this text.
const char* kAnalyticsBefore = "{\"event\": \"level_started\", \"level\": \"1\", \"time\": 1.5}\n";

using Make = std::function<void(const Paths&)>;

// A row whose file (the scene, project.json or a resource) holds `text`.
BadInput FileRow(const char* label, Target target, std::string text, std::string line, Make make = {}) {
    return {label, target, std::move(text), std::move(make), {}, {}, std::move(line)};
}
BadInput SceneRow(const char* label, std::string text, std::string line, Make make = {}) {
    return FileRow(label, Target::Scene, std::move(text), std::move(line), std::move(make));
}
BadInput SettingsRow(const char* label, Make make, std::function<void(SettingsStore&)> use,
                     std::string line) {
    // The text stays empty: the test looks up where to write it in a map with no entry for
    // settings, so a faulty file comes from `make`.
    return {label, Target::Settings, {}, std::move(make), std::move(use), {}, std::move(line)};
}
BadInput AnalyticsRow(const char* label, Make make, std::function<void(FileAnalyticsSdk&)> use,
                      std::string line) {
    return {label, Target::Analytics, {}, std::move(make), {}, std::move(use), std::move(line)};
}
Make SettingsText(std::string text) {
    return [text](const Paths& paths) { WriteBytes(paths.data / "settings.json", text); };
}

// Called while gtest registers the tests, before any scratch folder of a row exists; that is why
// the expected lines hold placeholders.
std::vector<BadInput> EveryBadInput() {
    const std::string scene = "{assets}/levels/bad.json: ";
    const std::string component = scene + "object 'A': component ";
    const std::string settings = "Settings file {data}/settings.json ";
    // Both endings start with the bracket that closes the reason, which the row opens itself. A
    // corrupt file is moved aside; one that could not be read stays where it is.
    const std::string corrupt = "); moved it to {aside} and starting from defaults";
    const std::string unreadable = "); starting from defaults and not saving over it";
    // Wraps a reason as it comes out at the scene: the file's own error sits inside the component
    // field's error. Capturing by reference is enough, as the lambda is only called while this
    // function builds the table.
    const auto controller = [&](const std::string& why) {
        return component +
               "'Animator': field 'controller': controller \"animation/bad.json\" cannot be loaded "
               "({assets}/animation/bad.json: " +
               why + ")";
    };
    const auto material = [&](const std::string& why) {
        return component + "'MeshRenderer': field 'materials[0]': material 'bad' cannot be loaded (" + why +
               ")";
    };
    const std::string animator = OneObject(R"({"type": "Animator", "controller": "animation/bad.json"})");
    const std::string renderer = OneObject(R"({"type": "MeshRenderer", "materials": ["bad"]})");
    // The too-large scene is "{}" plus limit - 1 spaces, which is limit + 1 bytes: the smallest
    // size over the limit, and well-formed JSON, so that size alone is the reason.
    const std::string sceneLimit = std::to_string(MaxFileBytes(FileKind::Scene));
    // The settings row pads "{}" with as many spaces as the limit, giving limit + 2 bytes of
    // otherwise good JSON.
    const size_t settingsLimit = MaxFileBytes(FileKind::Settings);
    const auto noStore = [](SettingsStore&) {};
    // Positions in the lines count bytes from 1 to the end of the offending token. {"objects":
    // [{"name": "A", "position": [ takes 40 bytes, so 1e400 ends at 45. In the nested settings
    // text, 6 bytes come before the brackets and the object is level 1, so the 256th bracket is
    // level 257, at byte 262. A chain of 10001 objects needs 2 * 10001 + 2 = 20004 JSON levels,
    // under the 20064 allowed, so the scene's own depth rule refuses it.
    return {
        // Numbers no double holds: nlohmann raises out_of_range, which used to escape every loader.
        SceneRow("scene_number_past_double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                 scene + "malformed JSON at byte 45: number overflow parsing '1e400'"),
        SceneRow(
            "controller_number_past_double", animator,
            controller("malformed JSON at byte 40: number overflow parsing '1e400'"),
            Writes("animation/bad.json", R"({"clips": [{"name": "A", "length": 1e400}], "states": []})")),
        SceneRow("material_number_past_double", renderer,
                 material("Resource file {assets}/materials/bad.json: malformed JSON at byte 37: number "
                          "overflow parsing '-1e400'"),
                 Writes("materials/bad.json", R"({"properties": {"_Glossiness": -1e400}})")),
        FileRow(
            "resource_number_past_double", Target::Resource, R"({"speed": 1e400})",
            "Resource file {assets}/resources/bad.json: malformed JSON at byte 15: number overflow parsing "
            "'1e400'"),
        FileRow("project_number_past_double", Target::Project, R"({"layers": ["Default"], "gravity": 1e400})",
                "Project settings {assets}/project.json: malformed JSON at byte 40: number overflow parsing "
                "'1e400'"),
        SettingsRow(
            "settings_number_past_double", SettingsText(R"({"laps": 3, "best": 1e400})"), noStore,
            settings + "is corrupt (malformed JSON at byte 25: number overflow parsing '1e400'" + corrupt),

        // Values no float holds: they became infinities, which were saved as null and never loaded again.
        SceneRow("scene_float_past_range", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
                 scene + "object 'A': \"position\"[0] is 1e+39, outside the range of a float"),
        SceneRow("component_float_past_range", OneObject(R"({"type": "Camera", "fieldOfView": -1e39})"),
                 component + "'Camera': field 'fieldOfView' is -1e+39, outside the range of a float"),
        SceneRow("rotation_of_length_0", R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})",
                 scene + "object 'A': \"rotation\" is a quaternion of length 0, which is no rotation"),
        SceneRow("clip_length_past_range", animator,
                 controller("clip 0 (\"A\"): \"length\" is 1e+39, outside the range of a float"),
                 Writes("animation/bad.json", R"({"clips": [{"name": "A", "length": 1e39}], "states": []})")),
        SceneRow("state_speed_past_range", animator,
                 controller("state 0 (\"S\"): \"speed\" is 4e+38, outside the range of a float"),
                 Writes("animation/bad.json", R"({"clips": [{"name": "A", "length": 1}],
                        "states": [{"name": "S", "clip": "A", "speed": 4e38}]})")),
        SceneRow(
            "material_float_past_range", renderer,
            material("Material file {assets}/materials/bad.json: property '_Glossiness' is 1e+39, outside "
                     "the range of a float"),
            Writes("materials/bad.json", R"({"properties": {"_Glossiness": 1e39}})")),
        SettingsRow("settings_float_past_range", SettingsText(R"({"laps": 3, "best": 1e39})"), noStore,
                    settings + "is corrupt ('best' holds 1e+39, too large for a float" + corrupt),

        // Particle effects: what a file asks for is refused when no float or integer holds it.
        SceneRow("particle_rate_past_range", OneObject(R"({"type": "ParticleSystem", "rateOverTime": 1e39})"),
                 component + "'ParticleSystem': field 'rateOverTime' is 1e+39, outside the range of a float"),
        SceneRow("particle_burst_past_int",
                 OneObject(R"({"type": "ParticleSystem", "bursts": [{"count": 2147483648}]})"),
                 component + "'ParticleSystem': field 'bursts[0].count': integer out of range"),

        // Deep nesting: a stack overflow once, and minutes of path building.
        SceneRow(
            "hierarchy_past_depth_limit", Chain(kMaxSceneDepth + 1),
            scene + "object 'n': its hierarchy is deeper than 10000 levels, the most a scene file may nest"),
        SceneRow("scene_json_nested_too_deep", std::string(100000, '[') + std::string(100000, ']'),
                 scene + "malformed JSON at byte 20065: nested deeper than 20064 levels"),
        SettingsRow(
            "settings_nested_too_deep",
            SettingsText("{\"a\": " + std::string(300, '[') + std::string(300, ']') + "}"), noStore,
            settings + "is corrupt (malformed JSON at byte 262: nested deeper than 256 levels" + corrupt),

        // Special and huge files: a FIFO hung the game, /dev/zero ate memory.
        SceneRow("scene_fifo", {}, scene + "the scene file is a named pipe, not a regular file",
                 Fifo("levels/bad.json")),
        SceneRow("scene_dev_zero", {}, scene + "the scene file is a character device, not a regular file",
                 DevZero("levels/bad.json")),
        SceneRow("scene_too_large", "{}" + std::string(MaxFileBytes(FileKind::Scene) - 1, ' '),
                 scene + "the scene file is " + std::to_string(MaxFileBytes(FileKind::Scene) + 1) +
                     " bytes, over the limit of " + sceneLimit + " for a scene file"),
        SceneRow("controller_fifo", animator,
                 controller("the animation controller is a named pipe, not a regular file"),
                 Fifo("animation/bad.json")),
        SceneRow("material_fifo", renderer,
                 material("Resource file {assets}/materials/bad.json: the material is a named pipe, not a "
                          "regular file"),
                 Fifo("materials/bad.json")),
        SettingsRow("settings_fifo", Fifo("settings.json", true), noStore,
                    settings + "could not be read (the settings file is a named pipe, not a regular file" +
                        unreadable),
        SettingsRow("settings_dev_zero", DevZero("settings.json", true), noStore,
                    settings +
                        "could not be read (the settings file is a character device, not a regular file" +
                        unreadable),
        SettingsRow("settings_too_large", SettingsText("{}" + std::string(settingsLimit, ' ')), noStore,
                    settings + "could not be read (the settings file is " +
                        std::to_string(settingsLimit + 2) + " bytes, over the limit of " +
                        std::to_string(settingsLimit) + " for a settings file" + unreadable),
        AnalyticsRow(
            "analytics_fifo", Fifo("analytics.jsonl", true),
            [](FileAnalyticsSdk& sdk) { sdk.LevelStarted("2"); },
            "Analytics: cannot write {data}/analytics.jsonl: No such device or address"),

        // Paths that leave the assets folder.
        SceneRow("template_out_of_the_folder",
                 R"({"objects": [{"template": "../outside.json", "name": "L"}]})",
                 scene + "object 'L': template '../outside.json': the path leaves the assets folder"),
        SceneRow("template_through_a_symlink",
                 R"({"objects": [{"template": "levels/escape.json", "name": "L"}]})",
                 scene + "object 'L': template 'levels/escape.json': the path leaves the assets folder",
                 [](const Paths& paths) {
                     // The reference itself stays inside the folder; only following the link shows
                     // that it leads to the data folder. The target is a loadable scene, so a
                     // lapse would bring "Secret" in.
                     fs::create_symlink(paths.data / "outside.json", paths.assets / "levels/escape.json");
                 }),
        SceneRow("controller_out_of_the_folder",
                 OneObject(R"({"type": "Animator", "controller": "../../outside.json"})"),
                 component + "'Animator': field 'controller': controller \"../../outside.json\" leaves the "
                             "assets folder"),
        SceneRow(
            "controller_dev_zero", OneObject(R"({"type": "Animator", "controller": "/dev/zero"})"),
            component + "'Animator': field 'controller': controller \"/dev/zero\" leaves the assets folder"),
        SceneRow("material_out_of_the_folder",
                 OneObject(R"({"type": "MeshRenderer", "materials": ["../project"]})"),
                 component + "'MeshRenderer': field 'materials[0]': material '../project' cannot be loaded "
                             "(Resource name '../project' leaves the resources folder; refused)"),

        // Text that is not UTF-8, in a key the JSON writer would have thrown on.
        SettingsRow(
            "settings_key_not_utf8", {}, [](SettingsStore& store) { store.SetInt("lap\xff", 1); },
            "Setting \"lap\xef\xbf\xbd\" not changed: the key is not valid UTF-8, which "
            "{data}/settings.json cannot hold"),
        AnalyticsRow(
            "analytics_property_not_utf8", {},
            [](FileAnalyticsSdk& sdk) {
                // The byte 0xFE never occurs in UTF-8. The expected line shows it as EF BF BD, the
                // encoding of the replacement character U+FFFD.
                sdk.LevelStarted("2", {{"mode\xfe", "replay"}});
            },
            "Analytics: the property \"mode\xef\xbf\xbd\" of level_started is not valid UTF-8 and is "
            "left out"),

        // A write cut short by the file-size limit (a full disk alike) left half a line to append onto.
        AnalyticsRow(
            "analytics_torn_line", {},
            [](FileAnalyticsSdk& sdk) {
                // The file already has 54 bytes, so the limit is 64 and 10 bytes remain. The new
                // event is 54 bytes too: level "2" at the test clock's time 2.5, in the same
                // layout as the line before.
                FileSizeLimit nearlyFull(std::strlen(kAnalyticsBefore) + 10);
                sdk.LevelStarted("2");
            },
            "Analytics: cannot write {data}/analytics.jsonl: only 10 of 54 bytes could be written (the "
            "disk is full or the file is at its size limit)"),

        // Broken references load the scene no more.
        SceneRow("missing_material", renderer, material("Resource 'bad' not found in {assets}/materials")),
        SceneRow("unknown_mesh", OneObject(R"({"type": "MeshFilter", "mesh": "Teapot"})"),
                 component +
                     "'MeshFilter': field 'mesh': mesh 'Teapot' is not a built-in mesh (Cube, Sphere, "
                     "Capsule, Cylinder, Cone, Plane, Quad)"),
        SceneRow("missing_controller", animator,
                 controller("cannot open the animation controller (No such file or directory)")),
        SceneRow("broken_object_reference",
                 OneObject(R"({"type": "SkinnedMeshRenderer", "rootBone": "A/Hips"})"),
                 component + "'SkinnedMeshRenderer': field 'rootBone': broken reference: no object at path "
                             "'A/Hips'"),
    };
}

class BadInputTable : public ::testing::TestWithParam<BadInput> {
protected:
    ScratchAssets assets{"project.json", "animation", "materials"};
    ScratchAssets data;
    // Declared after the folders because it takes their paths, and members are built in order of
    // declaration.
    Paths paths{assets.Root(), data.Root()};
};

TEST_P(BadInputTable, IsRefusedWithItsLineAndLeavesNothingBehind) {
    const BadInput& input = GetParam();
    // Made before `make` runs, since some rows put a link straight into this folder.
    fs::create_directories(assets.Root() / "levels");
    // A scene that would load if any reference reached it; the last check looks for its object.
    WriteBytes(data.Root() / "outside.json", R"({"objects": [{"name": "Secret"}]})");
    WriteBytes(data.Root() / "settings.json", kSettingsBefore);
    WriteBytes(data.Root() / "analytics.jsonl", kAnalyticsBefore);
    const fs::path sceneFile = assets.Root() / "levels/bad.json";
    // Holds only the targets whose rows carry text; at() would throw for settings and analytics.
    const std::map<Target, fs::path> fileOf = {{Target::Scene, sceneFile},
                                               {Target::Project, assets.Root() / "project.json"},
                                               {Target::Resource, assets.Root() / "resources/bad.json"}};
    if (!input.text.empty()) {
        fs::create_directories(fileOf.at(input.target).parent_path());
        WriteBytes(fileOf.at(input.target), input.text);
    }
    if (input.make)
        input.make(paths);
    // Read the way the engine reads: a FIFO here must not hang the test either.
    const std::optional<std::string> settingsBefore =
        ReadRegularFile(data.Root() / "settings.json", FileKind::Settings);
    // Taken after `make`, so it describes the faulty file and not the good one it replaced.
    const std::pair<fs::file_type, uintmax_t> settingsFingerprint =
        Fingerprint(data.Root() / "settings.json");

    // Built before the log capture: for a project row the runtime reads the bad file on starting
    // and reports it too, and that line must not count.
    Harness harness(1, assets.Root());
    RegisterRenderComponents(harness.Components());
    RegisterAnimationComponents(harness.Components());
    harness.GetRuntime().AddSystem<AnimationSystem>();
    // An object from before the load, which a refused file must neither remove nor add to.
    harness.GetScene().CreateObject("AlreadyHere");
    LogCapture log;
    std::string aside;

    switch (input.target) {
        case Target::Scene:
            EXPECT_FALSE(harness.LoadScene(sceneFile));
            // Lets a frame pass, so that anything put off to the next update would show in the
            // count.
            harness.Advance();
            EXPECT_EQ(harness.GetScene().LiveObjectCount(), 1u) << "nothing of the file stays";
            break;
        case Target::Project: {
            ProjectSettings project;
            EXPECT_FALSE(project.Load(assets.Root() / "project.json"));
            EXPECT_TRUE(project.HasLoadFailed());
            break;
        }
        case Target::Resource:
            EXPECT_EQ(Resources(assets.Root() / "resources").LoadJson("bad"), std::nullopt);
            break;
        case Target::Settings: {
            SettingsStore store(data.Root() / "settings.json");
            if (input.useSettings)
                input.useSettings(store);
            // Several of the bad files hold "best" next to a good "laps"; nothing of a refused
            // file may be taken over, and the good settings file has no such key.
            EXPECT_FALSE(store.HasKey("best"));
            for (const fs::directory_entry& entry : fs::directory_iterator(data.Root())) {
                // The moved file's full name is only known at run time, so it is found by its
                // prefix and later put into the expected line.
                if (entry.path().filename().string().starts_with("settings.json.corrupt-"))
                    aside = entry.path().string();
            }
            // A corrupt file is kept, whole, beside; one that cannot be read stays and is never saved over.
            if (!aside.empty()) {
                EXPECT_EQ(ReadRegularFile(aside, FileKind::Settings), settingsBefore);
            } else if (input.line.find("could not be read") != std::string::npos) {
                // Saving now would replace a file whose contents are unknown; type and size must
                // stay the same.
                store.SetInt("best", 7);
                EXPECT_EQ(Fingerprint(data.Root() / "settings.json"), settingsFingerprint);
            } else {
                // What remains is the row with a refused key: the file is fine, so its old value
                // stays and new ones are saved.
                store.SetInt("best", 7);
                // Opened while the first store still lives, so the value must have reached the
                // disk in SetInt and not in a destructor.
                const SettingsStore reopened(data.Root() / "settings.json");
                EXPECT_EQ(reopened.GetInt("laps"), 3);
                EXPECT_EQ(reopened.GetInt("best"), 7);
            }
            break;
        }
        case Target::Analytics: {
            // A fixed clock keeps the event's length at the 54 bytes that the torn-line row
            // expects.
            FileAnalyticsSdk sdk(data.Root(), [] { return 2.5; });
            input.useAnalytics(sdk);
            // The events before are there as they were, and every line is whole JSON.
            const std::optional<std::string> after =
                ReadRegularFile(data.Root() / "analytics.jsonl", FileKind::Settings);
            // Nothing to compare when the file is a pipe: ReadRegularFile gives no contents for
            // it.
            if (after) {
                // rfind from position 0 can only match at the start, so this is a prefix test.
                EXPECT_EQ(after->rfind(kAnalyticsBefore, 0), 0u) << *after;
                std::istringstream lines(*after);
                // The 10 bytes of a torn line would fail here as a line of their own; they have to
                // be taken back.
                for (std::string line; std::getline(lines, line);)
                    EXPECT_TRUE(ParseJson(line)) << line;
            }
            break;
        }
    }

    // Comparing the whole list demands exactly one error: a second line fails the row as much as a
    // wrong one.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{Expand(input.line, paths, aside)});
    EXPECT_EQ(harness.GetScene().Find("Secret"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadInputTable, ::testing::ValuesIn(EveryBadInput()),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.label; });

class HostileSceneFile : public ::testing::TestWithParam<HostileFile> {
protected:
    ScratchAssets assets{"project.json"};
    Harness harness{1, assets.Root()};
};

TEST_P(HostileSceneFile, IsRefusedWithOneLineAndLoadsNothing) {
    const fs::path file = assets.Root() / "levels" / "bad.json";
    fs::create_directories(file.parent_path());
    GetParam().make(file, MaxFileBytes(FileKind::Scene));
    LogCapture log;

    EXPECT_FALSE(harness.LoadScene(file));
    // A second way to the same file, which must log the same line again; hence two copies below.
    EXPECT_EQ(SceneFile::ReadDocument(file), std::nullopt);

    const std::string line =
        file.string() + ": " + GetParam().problem("scene file", MaxFileBytes(FileKind::Scene));
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, line));
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
    // The game goes on: the next good file loads.
    assets.Write("levels/good.json", R"({"objects": [{"name": "Start"}]})");
    EXPECT_TRUE(harness.LoadScene(assets.Root() / "levels/good.json"));
    EXPECT_NE(harness.GetScene().Find("Start"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSceneFile, ::testing::ValuesIn(EveryHostileFile()), TestName);

class HostileProjectFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileProjectFile, FailsLoadingWithOneLineAndKeepsTheSettingsItHad) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    GetParam().make(file, MaxFileBytes(FileKind::ProjectSettings));
    ProjectSettings project;
    // A value from before the load, to show that a refused file does not reset or half-apply the
    // settings.
    project.SetLayerName(8, "Generator");
    LogCapture log;

    EXPECT_FALSE(project.Load(file));

    EXPECT_TRUE(project.HasLoadFailed());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Project settings " + file.string() + ": " +
                  GetParam().problem("project settings file", MaxFileBytes(FileKind::ProjectSettings))});
    EXPECT_EQ(project.LayerName(8), "Generator");
    EXPECT_EQ(project.Tags(), std::vector<std::string>{"Untagged"});
}

TEST_P(HostileProjectFile, InTheAssetsFolderLetsTheRuntimeStartAndSaysItFailed) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    GetParam().make(file, MaxFileBytes(FileKind::ProjectSettings));
    // Here the capture starts first, because the runtime reads project.json in its constructor and
    // the error is expected from there.
    LogCapture log;

    // A symlink loop or a folder here used to throw out of the runtime's constructor.
    Harness harness(1, assets.Root());

    // No file at all means the defaults and is no failure. string_view compares the characters,
    // where two char pointers would compare addresses.
    const bool isAbsent = std::string_view(GetParam().label) == "missing";
    EXPECT_EQ(harness.GetRuntime().Project().HasLoadFailed(), !isAbsent);
    EXPECT_EQ(log.Errors().size(), isAbsent ? 0u : 1u);
    EXPECT_EQ(harness.GetRuntime().Project().LayerName(0), "Default");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileProjectFile, ::testing::ValuesIn(EveryHostileFile()), TestName);

TEST(ProjectSettingsLoad, AGoodFileAfterABadOneClearsTheFailure) {
    ScratchAssets assets;
    const fs::path file = assets.Root() / "project.json";
    WriteBytes(file, "{");
    ProjectSettings project;
    LogCapture log;
    EXPECT_FALSE(project.Load(file));
    WriteBytes(file, R"({"layers": ["Default", "Water"], "tags": ["Player"]})");

    EXPECT_TRUE(project.Load(file));

    EXPECT_FALSE(project.HasLoadFailed());
    // A layer's number is its place in the list: "Default" is 0, "Water" 1.
    EXPECT_EQ(project.LayerFromName("Water"), 1);
    EXPECT_TRUE(project.HasTag("Player"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(ProjectSettingsLoad, LoadIfPresentTakesNoFileAsTheDefaults) {
    ScratchAssets assets;
    ProjectSettings project;
    LogCapture log;
    EXPECT_TRUE(project.LoadIfPresent(assets.Root() / "project.json"));
    EXPECT_FALSE(project.HasLoadFailed());
    EXPECT_TRUE(log.Lines().empty());
    // The plain Load wants the file.
    EXPECT_FALSE(project.Load(assets.Root() / "project.json"));
    EXPECT_TRUE(project.HasLoadFailed());
}

// Resources resolve names before reading, so some files are refused by the name's lookup instead.
TEST(HostileResourceFile, IsRefusedWithOneLineNamingTheResourceOrItsFile) {
    ScratchAssets assets;
    const fs::path root = assets.Root() / "resources";
    fs::create_directories(root);
    const std::string notFound = "Resource 'bad.json' not found in " + root.string();
    const std::string fileLine = "Resource file " + (root / "bad.json").string() + ": ";
    const size_t limit = MaxFileBytes(FileKind::Resource);
    for (const HostileFile& hostile : EveryHostileFile()) {
        SCOPED_TRACE(hostile.label);
        // Clears the round before; remove_all, because one of the hostile files is a folder, and
        // it removes a link without touching its target.
        fs::remove_all(root / "bad.json");
        hostile.make(root / "bad.json", limit);
        const std::string label = hostile.label;
        std::string expected = fileLine + hostile.problem("resource", limit);
        // For these the lookup finds no file under the name, so reading never starts and the
        // message names the resource.
        if (label == "missing" || label == "dangling_symlink" || label == "symlink_loop" || label == "folder")
            expected = notFound;
        // The name resolves to a place outside the root, so it is refused before the file's type
        // is looked at.
        if (label == "dev_zero")
            expected = "Resource name 'bad.json' leaves the resources folder; refused";
        LogCapture log;

        EXPECT_EQ(Resources(root).LoadJson("bad.json"), std::nullopt);

        EXPECT_EQ(log.Errors(), std::vector<std::string>{expected});
    }
}

TEST(ParseJson, AcceptsWhatJsonAllowsUpToTheDepthLimit) {
    // Exactly at the limit: 256 opening brackets and as many closing ones.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest));
    // Brackets inside texts are no nesting.
    EXPECT_EQ(ParseJson(R"({"text": "[[[[{{{{\"[[["})")->at("text"), "[[[[{{{{\"[[[");
    EXPECT_EQ(ParseJson("1.7976931348623157e308"), nlohmann::json(std::numeric_limits<double>::max()));
    // A number too small for a double rounds to 0 and is accepted, unlike 1e400, which is too
    // large and refused. The line above uses the largest finite double.
    EXPECT_EQ(ParseJson("1e-400"), nlohmann::json(0.0));
    std::string error;
    // One more bracket makes 257 levels, and the error points at the byte of the 257th.
    EXPECT_FALSE(ParseJson("[" + deepest + "]", &error));
    EXPECT_EQ(error, "malformed JSON at byte 257: nested deeper than 256 levels");
}

}  // namespace
}  // namespace engine::testing
