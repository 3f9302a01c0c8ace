/*
 * Turns one bound call of a scene event from JSON into a SceneEventCall and back. Reading checks
 * the shape of the node first, then resolves the target, then asks the target's component which
 * kind of argument the operation takes, and only then reads the argument as that kind. The event
 * has the last word through ProblemWith, with or without an argument. A refusal returns no call
 * and leaves its reason in `problem`. Writing leaves the argument out when none was authored, so
 * the file reads back as a call without one.
 */
#include "engine/core/detail/scene_event_json.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_json.h"
#include "engine/core/json_numbers.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// Reads the authored argument as the operation takes it into `argument`; false with `problem` set when it
// does not fit.
bool ReadArgument(const json& node, ArgumentKind takes, const std::string& operation, EventArgument& argument,
                  std::string& problem) {
    // Sets `problem` and returns false, so a case can refuse in one statement.
    const auto mismatch = [&](const std::string& expected) {
        problem = operation + " takes " + expected + ", got " + JsonKindName(node);
        return false;
    };
    switch (takes) {
        case ArgumentKind::None:
            problem = operation + " takes no argument, got " + JsonKindName(node);
            return false;
        case ArgumentKind::Float:
            // Any JSON number will do here, so 3 is read as 3.0; the Int case below refuses 3.0,
            // which the library parses as a float.
            if (!node.is_number())
                return mismatch("a number");
            if (std::optional<float> number = ReadJsonFloat(node, operation + ": the argument", &problem)) {
                argument.emplace<float>(*number);
                return true;
            }
            return false;
        case ArgumentKind::Int: {
            if (!node.is_number_integer() && !node.is_number_unsigned())
                return mismatch("an integer");
            // An unsigned value is compared as uint64_t: 18446744073709551615 read as int64_t
            // would become -1 and pass. 2147483647 is the largest accepted, 2147483648 is refused.
            const bool isInRange = node.is_number_unsigned()
                                       ? node.get<uint64_t>() <= INT32_MAX
                                       : node.get<int64_t>() >= INT32_MIN && node.get<int64_t>() <= INT32_MAX;
            if (!isInRange) {
                problem = operation + ": integer argument out of range";
                return false;
            }
            argument.emplace<int32_t>(static_cast<int32_t>(node.get<int64_t>()));
            return true;
        }
        case ArgumentKind::Bool:
            if (!node.is_boolean())
                return mismatch("a flag (true or false)");
            argument.emplace<bool>(node.get<bool>());
            return true;
        case ArgumentKind::Text:
            if (!node.is_string())
                return mismatch("a text");
            argument.emplace<std::string>(node.get<std::string>());
            return true;
        case ArgumentKind::Vector2: {
            if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number())
                return mismatch("a 2D vector [x, y]");
            const std::optional<float> x = ReadJsonFloat(node[0], operation + ": the argument's x", &problem);
            // y is read only when x was good, so `problem` keeps the complaint about x, and
            // testing y alone covers both.
            const std::optional<float> y =
                x ? ReadJsonFloat(node[1], operation + ": the argument's y", &problem) : std::nullopt;
            if (!y)
                return false;
            argument.emplace<glm::vec2>(*x, *y);
            return true;
        }
        case ArgumentKind::PointerEvent:
            problem =
                operation + " takes a pointer record, which only the event can hand it: remove \"argument\"";
            return false;
    }
    // Reached only when `takes` holds a value outside the cases above.
    problem = operation + " takes an unknown kind of argument";
    return false;
}

}  // namespace

std::optional<SceneEventCall> ReadSceneEventCall(const json& node, const SceneEvent& event,
                                                 const ObjectResolver& resolve, std::string& problem) {
    // contains goes first because operator[] on a const json object must not be given a key it
    // lacks.
    const auto isText = [&node](const char* key) { return node.contains(key) && node[key].is_string(); };
    if (!node.is_object() || !isText("target") || !isText("component") || !isText("operation")) {
        problem = "a call needs texts \"target\", \"component\" and \"operation\"";
        return std::nullopt;
    }
    // Unknown keys are refused rather than skipped: a misspelt "argument" would otherwise be lost
    // and the operation would get the event's value instead.
    for (const auto& [key, value] : node.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            problem = "unknown key '" + key + "' in a call";
            return std::nullopt;
        }
    }
    const std::string path = node["target"].get<std::string>();
    GameObject* object = resolve(path);
    if (object == nullptr) {
        problem = "no object at path '" + path + "'";
        return std::nullopt;
    }
    SceneEventCall call{Handle<GameObject>(object),
                        node["component"].get<std::string>(),
                        node["operation"].get<std::string>(),
                        {}};
    if (node.contains("argument")) {
        // The operation decides how the value reads (3 is an integer for one, a number for another).
        const Component* receiver = object->GetComponentByTypeName(call.component);
        // With no such component, or no kind known for the operation, the argument is left unread
        // and ProblemWith below judges the call.
        const auto takes =
            receiver != nullptr ? receiver->OperationArgumentKind(call.operation) : std::nullopt;
        if (takes) {
            const std::string operation = "operation '" + call.operation + "' of " + call.component;
            if (!ReadArgument(node["argument"], *takes, operation, call.argument, problem))
                return std::nullopt;
        }
    }
    // Runs for calls without an argument too; an empty text means the call fits the event.
    problem = event.ProblemWith(call);
    if (!problem.empty())
        return std::nullopt;
    return call;
}

json WriteSceneEventCall(const SceneEventCall& call, json target, const NumberWriter& number) {
    // Braced pairs that each begin with a string make the library build an object, not an array.
    json node = {{"target", std::move(target)}, {"component", call.component}, {"operation", call.operation}};
    std::visit(
        [&node, &number](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Floats go through `number`; integers, flags and texts are written as they are.
            if constexpr (std::is_same_v<T, glm::vec2>) {
                node["argument"] = json::array({number(value.x), number(value.y)});
            } else if constexpr (std::is_same_v<T, float>) {
                node["argument"] = number(value);
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, bool> ||
                                 std::is_same_v<T, std::string>) {
                node["argument"] = value;
            }
            // Nothing authored, or a pointer record (never authored): the call hands on the event's value.
        },
        call.argument);
    return node;
}

}  // namespace engine::detail
