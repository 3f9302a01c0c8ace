/*
 * Looks for what would spoil a level, going from plain text checks to a real load. ValidateLevels
 * reads each level file into a LevelFile, then compares the documents with one another and with
 * what the main scene lists. Only when every level file has parsed and every listed one is present
 * does it start a runtime, load the scene and pass the placed levels to CheckLoadedLevel. The
 * stages append to one shared vector, so their order is the order of the report. Lines built here
 * from file text go through Printable first.
 */
#include "tools/level_validator.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_system.h"
#include "engine/core/bounded_file.h"
#include "engine/core/game_object.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/physics/physics_world.h"
#include "tools/level_layout_check.h"
#include "tools/scene_components.h"

namespace tools {

namespace {

using nlohmann::json;

// The line with its control bytes written as JSON escapes ("\n", "\u001b"): names come from the file, and
// a newline or a terminal's escape in one must neither split the report nor reach the terminal raw.
std::string Printable(const std::string& line) {
    std::string text;
    text.reserve(line.size());
    for (const char byte : line) {
        // Compared as unsigned, so UTF-8 bytes from 0x80 up pass through unchanged; where char is
        // signed they would be negative and be escaped as control bytes.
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
    // Callers pass array items without looking at them first, so a number or a string may arrive
    // where an object belongs.
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The member when it is an array, or an empty one.
const json& Array(const json& object, const char* key) {
    // Static because the function returns a reference: the result is either this or a node inside
    // `object`, so it stays valid as long as the caller's document does. The walks below keep
    // pointers into it.
    static const json empty = json::array();
    if (!object.is_object())
        return empty;
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

// The line and column (from 1) of a byte of the text.
std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < std::min(byte, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "malformed JSON at byte N" as "malformed JSON at line L, column C": where an editor shows it.
std::string WithLineAndColumn(const std::string& problem, std::string_view text) {
    static const std::string kAtByte = "malformed JSON at byte ";
    const size_t at = problem.find(kAtByte);
    if (at == std::string::npos)
        return problem;
    size_t end = at + kAtByte.size();
    size_t byte = 0;
    // Stops once the number passes the text's length, so a long run of digits cannot overflow
    // `byte`.
    while (end < problem.size() && problem[end] >= '0' && problem[end] <= '9' && byte < text.size() + 1)
        byte = byte * 10 + static_cast<size_t>(problem[end++] - '0');
    // Without digits there is nothing to convert, and a zero would wrap around in the subtraction
    // below.
    if (end == at + kAtByte.size() || byte == 0)
        return problem;
    // The message counts bytes from 1 and LineAndColumn from 0, hence the minus one. Whatever
    // stood around the number is kept.
    return problem.substr(0, at) + "malformed JSON at " + LineAndColumn(text, byte - 1) + problem.substr(end);
}

struct LevelFile {
    std::string name;  // "levels/level1.json"
    // Empty when the file could not be read or parsed; test it before use.
    std::optional<json> document;
    // Stays empty unless the file has exactly one top-level object with a text name. An empty name
    // is skipped when references are matched.
    std::string rootName;
};

// Every string inside the level's objects that names an object of another level ("Level5/Racers/Racer1"
// left in level6.json): the loader would only call it broken, without saying where it came from.
void CheckForeignReferences(const LevelFile& level, const std::vector<LevelFile>& levels,
                            std::vector<std::string>& lines) {
    struct Pending {
        const json* node;
        std::string path;
    };
    // An explicit stack takes the place of recursion. The pointers lead into the level's document,
    // which nothing changes during the walk. Paths grow from the root's name, as in
    // "Level6/Racers".
    std::vector<Pending> pending;
    for (const json& object : Array(*level.document, "objects"))
        pending.push_back({&object, Text(object, "name")});
    while (!pending.empty()) {
        // Copied before the pop, because the pushes below may reallocate the vector.
        const Pending next = pending.back();
        pending.pop_back();
        if (!next.node->is_object())
            continue;
        for (const json& child : Array(*next.node, "children"))
            pending.push_back({&child, next.path + "/" + Text(child, "name")});
        // Each value to search, with the place to report for it: a component as
        // "Level6/Racers:Type", the overrides under the object's own path.
        std::vector<std::pair<const json*, std::string>> values;
        for (const json& component : Array(*next.node, "components"))
            values.emplace_back(&component, next.path + ":" + Text(component, "type"));
        // The node is const, and operator[] on a const json must not be given a key that is
        // absent, so contains comes first.
        if (next.node->contains("overrides"))
            values.emplace_back(&(*next.node)["overrides"], next.path);
        for (const auto& [top, where] : values) {
            std::vector<const json*> inner{top};
            while (!inner.empty()) {
                const json* value = inner.back();
                inner.pop_back();
                // Arrays and objects are both opened up, so strings are found at any depth.
                // Iterating an object yields its values; its keys are not searched.
                if (value->is_structured()) {
                    for (const json& item : *value)
                        inner.push_back(&item);
                    continue;
                }
                if (!value->is_string())
                    continue;
                const std::string& text = value->get_ref<const std::string&>();
                for (const LevelFile& other : levels) {
                    const std::string& root = other.rootName;
                    // The root must be the whole first part of the text, so "Level1" matches
                    // "Level1", "Level1/Track" and "Level1:Type" but not "Level10/Track", where a
                    // 0 follows. A file sharing this level's root name is passed over, as its
                    // references cannot be told from the level's own.
                    if (root.empty() || root == level.rootName || text.compare(0, root.size(), root) != 0 ||
                        (text.size() > root.size() && text[root.size()] != '/' && text[root.size()] != ':'))
                        continue;
                    // Only the root is swapped and the rest of the path kept:
                    // "Level5/Racers/Racer1" found under Level6 gives the advice
                    // "Level6/Racers/Racer1".
                    lines.push_back(Printable(level.name + ": " + where + ": \"" + text + "\" points into " +
                                              other.name + ": write \"" + level.rootName +
                                              text.substr(root.size()) + "\""));
                }
            }
        }
    }
}

// The level instances of the main scene (file -> instance name) and the names its LevelManager lists.
struct SceneListing {
    // In scene order, which is also the order CheckLoaded checks them in.
    std::vector<std::pair<std::string, std::string>> instances;
    std::vector<std::string> managerLevels;
    bool hasManager = false;
};

// Level instances are taken from the scene's top-level objects only, while a LevelManager is found
// at any depth. Should there be several managers, their names end up in one list.
SceneListing ListLevels(const json& scene) {
    SceneListing listing;
    std::vector<const json*> pending;
    for (const json& object : Array(scene, "objects")) {
        const std::string file = Text(object, "template");
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (file.rfind("levels/", 0) == 0)
            listing.instances.emplace_back(file, Text(object, "name"));
        pending.push_back(&object);
    }
    while (!pending.empty()) {
        const json* object = pending.back();
        pending.pop_back();
        for (const json& component : Array(*object, "components")) {
            if (Text(component, "type") != "LevelManager")
                continue;
            listing.hasManager = true;
            // An entry that is not a string is kept as its JSON text instead of throwing in get.
            for (const json& name : Array(component, "levels"))
                listing.managerLevels.push_back(name.is_string() ? name.get<std::string>() : name.dump());
        }
        for (const json& child : Array(*object, "children"))
            pending.push_back(&child);
    }
    return listing;
}

// Whether the main scene lists every level file once, by instance and in the LevelManager; false when a
// listed file is missing (the scene could not load).
bool CheckListing(const SceneListing& listing, const std::vector<LevelFile>& levels, const std::string& scene,
                  std::vector<std::string>& lines) {
    // Only an instance whose file is absent clears this. An unlisted level or a name left out of
    // the manager is reported but does not stop the load.
    bool canLoad = true;
    for (const LevelFile& level : levels) {
        // An unreadable file has its one line already.
        if (!level.document)
            continue;
        const bool listed = std::any_of(listing.instances.begin(), listing.instances.end(),
                                        [&](const auto& instance) { return instance.first == level.name; });
        if (!listed) {
            // LevelN is a placeholder for the reader to fill in when the file gives no single root
            // name.
            const std::string name = level.rootName.empty() ? "LevelN" : level.rootName;
            lines.push_back(Printable(level.name + ": (file): not listed by " + scene + ": add {\"template\": \"" +
                                      level.name + "\", \"name\": \"" + name + "\", \"active\": false} to its "
                                      "objects and \"" + name + "\" to its LevelManager's levels"));
        }
    }
    for (const auto& instance : listing.instances) {
        const std::string& file = instance.first;
        const std::string& name = instance.second;
        const bool present = std::any_of(levels.begin(), levels.end(),
                                         [&](const LevelFile& level) { return level.name == file; });
        if (!present) {
            lines.push_back(Printable(scene + ": " + name + ": lists " + file + ", which is not there: add the "
                                      "file or remove the instance and its name in the LevelManager's levels"));
            canLoad = false;
        }
        // With no manager in the scene this is skipped, or every instance would be reported as
        // left out.
        if (listing.hasManager &&
            std::find(listing.managerLevels.begin(), listing.managerLevels.end(), name) ==
                listing.managerLevels.end()) {
            lines.push_back(Printable(scene + ": LevelManager: levels leaves out \"" + name + "\" (" + file +
                                      "): add it where it is to be played"));
        }
    }
    return canLoad;
}

// Loads the main scene as the game does, in a runtime of its own, and checks each level it placed.
void CheckLoaded(const std::filesystem::path& assetsDirectory, const std::string& scene,
                 const SceneListing& listing, std::vector<std::string>& lines) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonesprint-validate-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's, so from here on `pattern`
    // is the path to use and to remove.
    if (mkdtemp(pattern.data()) == nullptr) {
        lines.push_back(scene + ": (file): cannot make a scratch data folder to load it in");
        return;
    }
    std::vector<std::string> errors;
    {
        // The inner block destroys the runtime before its data folder is removed below.
        engine::RuntimeOptions options;
        options.assetsDirectory = assetsDirectory;
        options.dataDirectory = pattern;
        engine::Runtime runtime(options);
        RegisterSceneComponents(runtime.Components());
        // The systems the level's components join when they are made, as in the game.
        runtime.AddSystem<engine::PhysicsWorld>(runtime);
        runtime.AddSystem<engine::AnimationSystem>();
        // For the length of the load, errors are collected for the report and other messages are
        // dropped. The sink refers to the local `errors`, so the previous one has to be put back
        // before this function ends.
        const engine::Log::Sink previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error)
                errors.emplace_back(text);
        });
        const bool loaded = runtime.LoadScene(assetsDirectory / scene);
        engine::Log::SetSink(previous);
        if (loaded) {
            // A placed level is found again by its instance name among the scene's roots. After a
            // failed load there is nothing to look through, and the collected errors alone tell
            // why.
            for (const auto& [file, name] : listing.instances) {
                for (engine::GameObject* root : runtime.GetScene().Roots()) {
                    if (root->Name() == name)
                        CheckLoadedLevel(*root, runtime.Project(), file, lines);
                }
            }
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing and losing the report.
    std::filesystem::remove_all(pattern, ignored);
    // The loader names files by their full path; the report names them from the assets folder.
    const std::string prefix = assetsDirectory.lexically_normal().string() + "/";
    for (std::string& error : errors) {
        // Removes every occurrence, as one message may name several files: with the prefix
        // "assets/", "assets/levels/level1.json" becomes "levels/level1.json".
        for (size_t at = error.find(prefix); at != std::string::npos; at = error.find(prefix))
            error.erase(at, prefix.size());
        lines.push_back(Printable(error));
    }
}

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
    // A folder that cannot be opened gives an end iterator and so no files. This test must come
    // before the empty one, which would otherwise blame missing level files.
    if (error) {
        lines.push_back("levels: (folder): cannot be listed (" + error.message() + ")");
        return lines;
    }
    if (files.empty()) {
        lines.push_back("levels: (folder): holds no level file (*.json)");
        return lines;
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run. Names
    // compare as text: level10.json comes before level2.json.
    std::sort(files.begin(), files.end());
    std::vector<LevelFile> levels;
    bool isReadable = true;
    for (const std::filesystem::path& path : files) {
        LevelFile level{"levels/" + path.filename().string(), std::nullopt, {}};
        // Read as the scene loader reads levels: a named pipe or a device is refused, never waited on.
        std::string problem;
        const std::optional<std::string> bytes =
            engine::ReadRegularFile(path, engine::FileKind::Scene, &problem);
        if (bytes)
            level.document = engine::ParseJson(*bytes, &problem, engine::kMaxSceneJsonDepth);
        // Only a parse failure carries a byte position; when reading failed there is no text to
        // count lines in.
        if (bytes && !level.document)
            problem = WithLineAndColumn(problem, *bytes);
        if (!level.document) {
            lines.push_back(Printable(level.name + ": (file): " + problem));
            isReadable = false;
        } else if (Array(*level.document, "objects").size() == 1) {
            level.rootName = Text((*level.document)["objects"][0], "name");
        }
        // Kept even without a document, so that CheckListing does not call the file missing.
        levels.push_back(std::move(level));
    }
    // A second pass, because a reference can point into a level that sorts later and all root
    // names must be known first.
    for (const LevelFile& level : levels) {
        if (level.document)
            CheckForeignReferences(level, levels, lines);
    }
    const std::string scene = "scenes/main.json";
    std::string problem;
    const std::optional<std::string> sceneBytes =
        engine::ReadRegularFile(assetsDirectory / scene, engine::FileKind::Scene, &problem);
    // If reading failed, the parser is not run and `problem` still holds the reader's message.
    const std::optional<json> sceneDocument =
        sceneBytes ? engine::ParseJson(*sceneBytes, &problem, engine::kMaxSceneJsonDepth) : std::nullopt;
    if (!sceneDocument) {
        lines.push_back(Printable(scene + ": (file): " + problem));
        return lines;
    }
    const SceneListing listing = ListLevels(*sceneDocument);
    const bool canLoad = CheckListing(listing, levels, scene, lines);
    // One unparsed level file is enough to skip the load, even if the scene does not list it. The
    // lines gathered so far are returned either way.
    if (isReadable && canLoad)
        CheckLoaded(assetsDirectory, scene, listing, lines);
    return lines;
}

}  // namespace tools
