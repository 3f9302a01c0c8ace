#pragma once
// Object paths and reference texts of scene files, and their resolution against the objects of one file
// (or of one copied tree).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentRegistry;
class GameObject;
class Object;
class ReferenceField;
}  // namespace engine

namespace engine::detail {

// A top-level object of one file under the name the file gives it. An instance of a template may rename
// the template's root in the scene, yet the template's own references still use the template's name.
struct FileTop {
    std::string name;
    GameObject* object = nullptr;
};
using FileTops = std::vector<FileTop>;

// "#r/#i/#j": the r-th top, then child indices; unambiguous even with repeated names. Nullopt when the
// object is outside the given tops.
std::optional<std::string> IndexPath(const GameObject& object, const std::vector<GameObject*>& tops);
// The object at a path of names and "#n" segments from the tops; null when there is none.
GameObject* ResolveObjectPath(std::string_view path, const FileTops& tops);

// A reference text taken apart: "Racer:BoxCollider[1]" is path "Racer", type "BoxCollider", index 1.
struct ReferenceText {
    std::string_view path;
    std::string_view typeName;  // empty for a plain path
    size_t index = 0;
};
// Nullopt when what follows the last ':' is not "Type" or "Type[n]".
std::optional<ReferenceText> ParseReferenceText(std::string_view text);

// What a reference text names on `object` for `field`; `problem` says why when it names nothing.
struct ReferenceLookup {
    Object* target = nullptr;
    std::string problem;
};
ReferenceLookup FindReferenceTarget(const ReferenceText& text, GameObject& object,
                                    const ReferenceField& field, const ComponentRegistry& registry);

// The text a file keeps for `field` pointing at `target` on `owner`, found at `ownerPath`: the plain
// path when that names the same target, else the exact "path:Type" or "path:Type[n]".
std::string ReferenceTextFor(std::string ownerPath, GameObject& owner, Object& target,
                             const ReferenceField& field);

}  // namespace engine::detail
