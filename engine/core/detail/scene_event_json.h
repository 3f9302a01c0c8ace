#pragma once
// The scene-file form of one bound call of a scene event, read and written in one place:
//
//   {"target": "Managers", "component": "GameManager", "operation": "OnLevelStart"}
//   {"target": "Canvas/Debug", "component": "DebugManager", "operation": "SetTimeScale", "argument": 0.5}
//
// Without "argument" the operation gets what the event is raised with (or nothing, if it takes nothing);
// with it, the operation gets that value every time. The argument is written as the operation takes it:
// a number, an integer, true or false, a text, or [x, y]. Pointer records are only ever handed on.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene_event.h"

namespace engine::detail {

// Finds the object a path in the file names; null when there is none.
using ObjectResolver = std::function<GameObject*(const std::string&)>;

// Reads one call for `event`: resolves its target, and checks that the component has the operation and
// that the operation takes what the call or the event hands it. Without a call, `problem` says why
// (without the file and field, which the caller knows).
std::optional<SceneEventCall> ReadSceneEventCall(const nlohmann::json& node, const SceneEvent& event,
                                                 const ObjectResolver& resolve, std::string& problem);

// Turns a float argument into the number written (the scene writer keeps them finite).
using NumberWriter = std::function<double(float)>;

// The call as the file writes it; `target` is its target already written as a path.
nlohmann::json WriteSceneEventCall(const SceneEventCall& call, nlohmann::json target,
                                   const NumberWriter& number);

}  // namespace engine::detail
