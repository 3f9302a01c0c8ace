#pragma once
// Scene and template files: a JSON tree of objects with their components' fields.
//
//   { "objects": [ { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Player", "speed": 6.5, "camera": "Rig/Camera" },
//                                    { "type": "BoxCollider", "enabled": false } ],
//                    "children": [ ... ] },
//                  { "template": "levels/level1.json", "name": "Level1", "active": false,
//                    "position": [0, 0, 40], "rotation": [0, 0, 0] } ] }
//
// Object paths are names from the file's top level ("Rig/Camera"); a segment "#n" picks the n-th object
// instead of naming it (the only way to reach an object whose name holds '/' or ':').
//
// References name one exact target:
//   "Rig/Camera"             the object; for a Transform field its transform; for a component field the
//                            first component of the field's type on it (derived types count)
//   "Racer:CapsuleCollider"  the first component on Racer whose exact type name is CapsuleCollider
//   "Racer:BoxCollider[1]"   the second one (0-based among Racer's components of that exact type)
//   "Racer:Collider[1]"      the second component deriving from Collider: a base name (given with
//                            ENGINE_COMPONENT_BASE) counts when it is the field's own type
// The type must be a registered component type, or the field's own base, and the component found must fit
// the field; object and Transform fields take plain paths only. null clears a reference. Save writes the
// plain path when it names the same component, else the exact form.
//
// Templates: an object with "template" is an instance of that file's one top-level object (a template
// file holds exactly one). The path is relative to the assets folder and must stay inside it; a template
// that includes itself, directly or through others, is refused. The instance may give "name", "tag",
// "layer", "active", "position", "rotation" and "scale", which override the template's; components and
// children belong in the template. References inside a template use the template's own paths (its root
// under the template's name); the including file reaches into an instance by the instance's name
// ("Level1/Spawn"). A template file may declare "parameters" beside its "objects" (names with default
// values, used in it as "$name"); an instance gives their values in "parameters" and changes fields deep
// inside its copy with "overrides" (detail/template_instance.h):
//
//   { "template": "pieces/racer.json", "name": "Racer2", "position": [-3, 0, 3],
//     "parameters": { "colour": "racer_yellow" },
//     "overrides": { ":AI": { "regularMovementSpeed": 0.064 }, "Crown": { "active": true } } }
//
// Rotations are Euler degrees [x, y, z] or a quaternion [x, y, z, w] (not of length 0); colours are
// [r, g, b, a] or "#RRGGBB(AA)". Every number of a float field, vector, colour or rotation must fit a float
// (1e39 does not). A bad file fails whole, with one error line naming the file, the object path and the
// problem; nothing of it stays in the scene.
//
// Limits: a scene or template file is at most 8 MiB (bounded_file.h), objects nest at most
// kMaxSceneDepth levels, and one load places at most kMaxSceneObjects objects, every template instance
// counted with all it places; loading, saving and cloning walk the tree without recursion.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// The deepest hierarchy a scene or template file may hold: an object with 9,999 ancestors. Deeper is
// refused with one error line; world poses follow the parent chain, so a deeper tree would only get slower.
constexpr size_t kMaxSceneDepth = 10000;
// The JSON nesting that allows: two levels per object (the object and its "children"), the document and
// its "objects" around them, and room for the records and lists inside components.
constexpr size_t kMaxSceneJsonDepth = 2 * kMaxSceneDepth + 64;
// The most objects one load may place, templates expanded: the shipped main scene places some 1,300.
// A few small template files that each place the next several times would otherwise make millions of
// objects and run the phone out of memory; past this the load is refused before the next one is made.
constexpr size_t kMaxSceneObjects = 100000;

class GameObject;
class Runtime;
class Transform;

class SceneFile {
public:
    // Reads and parses a file; one error line and nullopt when it cannot be read or is not JSON.
    static std::optional<nlohmann::json> ReadDocument(const std::filesystem::path& file);
    // Loads every top-level object of the file under `parent` (or as roots); returns them.
    static std::optional<std::vector<GameObject*>> Load(Runtime& runtime, const std::filesystem::path& file,
                                                        Transform* parent = nullptr);
    // The same for a parsed document; `sourceName` names it in error lines.
    static std::optional<std::vector<GameObject*>> LoadDocument(Runtime& runtime,
                                                                const nlohmann::json& document,
                                                                const std::string& sourceName,
                                                                Transform* parent = nullptr);
    // Writes live objects back as a document (references outside the given trees are left out). A value
    // set in code that JSON cannot hold (a NaN or infinite float, a rotation that is not finite or has
    // length 0) is written as the nearest finite float (NaN as 0) or as no rotation, so the document always
    // loads back; one error line counts them and names the first.
    static nlohmann::json Save(const std::vector<GameObject*>& roots);
    // A fresh copy of a live object under `parent`, made in memory field by field: references inside
    // the copied tree point into the copy, references outside it stay as they are.
    static GameObject* Clone(Runtime& runtime, GameObject& source, Transform* parent = nullptr);
    // The same, with the copy's root placed at a world pose before any of its components is created.
    static GameObject* Clone(Runtime& runtime, GameObject& source, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);
};

}  // namespace engine
