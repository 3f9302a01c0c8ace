#pragma once
// Scene and template files: a JSON tree of objects with their components' fields.
//
//   { "objects": [ { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Player", "speed": 6.5, "camera": "Rig/Camera" } ],
//                    "children": [ ... ] } ] }
//
// References are paths of object names from the file's top level ("Rig/Camera"); a segment "#n" picks
// the n-th object instead of naming it. Rotations are Euler degrees [x, y, z] or a quaternion
// [x, y, z, w]; colours are [r, g, b, a] or "#RRGGBB(AA)". A bad file fails whole, with one error line
// naming the file, the object path and the problem; nothing of it stays in the scene.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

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
    // Writes live objects back as a document (references outside the given trees are left out).
    static nlohmann::json Save(const std::vector<GameObject*>& roots);
    // A fresh copy of a live object under `parent`: references inside the copied tree point into the copy,
    // references outside it stay as they are.
    static GameObject* Clone(Runtime& runtime, GameObject& source, Transform* parent = nullptr);
};

}  // namespace engine
