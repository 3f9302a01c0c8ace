#pragma once
// What one template instance changes in its template before the template's tree is made: the values of
// the template's declared "parameters" and the instance's "overrides" of fields deep inside the piece.
//
//   template file:  { "parameters": { "colour": "racer_red" },
//                     "objects": [ { "name": "Racer", ... "materials": ["$colour"] ... } ] }
//   instance:       { "template": "pieces/racer.json", "name": "Racer3", "position": [1, 0, 3],
//                     "parameters": { "colour": "racer_blue" },
//                     "overrides": { ":AI": { "regularMovementSpeed": 0.07 },
//                                    "Hips/Torso:MeshRenderer[0]": { "enabled": false },
//                                    "Crown": { "position": [0, 2.2, 0] } } }
//
// A parameter is a name the template declares with its default; every value in the template that is
// exactly the text "$name" becomes the parameter's value (any JSON value), so one colour reaches every
// place that names it. An instance may set only declared parameters.
//
// An override's key is an object path below the template's root ("" is the root itself, "#n" picks the
// n-th child), optionally followed by ":Type" or ":Type[n]" for that object's n-th component of the exact
// type. Its value is merged into the object's own keys (tag, layer, active, position, rotation, scale) or
// into the component's fields: records merge key by key, so {"checkSequenceFrequency": {"max": 3}} keeps
// the "min"; any other value, a list included, replaces the template's; null removes the template's value
// so the field keeps its default. Parameters are filled in first, overrides merged after.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::detail {

// Whether the document declares parameters or the instance (nullptr: none) gives parameters or overrides:
// only then does the template need a changed copy.
bool TemplateNeedsCopy(const nlohmann::json& document, const nlohmann::json* instance);

// The template document with the instance's parameters and overrides applied (instance nullptr: the
// defaults only); nullopt with `problem` for a bad parameter or override. The copy holds no "parameters".
// Walks the tree with a stack of its own, never by recursion.
std::optional<nlohmann::json> TemplateForInstance(const nlohmann::json& document, const nlohmann::json* instance,
                                                  std::string& problem);

}  // namespace engine::detail
