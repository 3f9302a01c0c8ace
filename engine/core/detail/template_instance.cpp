/*
 * Makes the changed copy of a template document that one instance asks for. TemplateForInstance
 * copies the document, moves the declared defaults out of it, lays the instance's values over them
 * and puts the result in place of the "$name" texts. Overrides are merged only after that, so a
 * "$name" text inside an override stays as written. Each override key is split into an object path
 * and a component key, and both are looked up in the copy. The first failure sets `problem` and
 * drops the copy, so a half-changed one never gets out.
 */
#include "engine/core/detail/template_instance.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::detail {
namespace {

using nlohmann::json;

std::string DeclaredNames(const json& parameters) {
    std::string names;
    for (const auto& [name, value] : parameters.items())
        names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none" : names;
}

// Every value that is exactly "$name" of a parameter becomes that parameter's value.
void FillParameters(json& objects, const json& values) {
    // A replaced node is not pushed again, so a parameter's value goes in as it stands: if a's
    // value is "$b", the text "$a" becomes "$b" and is not followed further. Record keys are not
    // examined, and a text that names no parameter is kept.
    std::vector<json*> pending{&objects};
    while (!pending.empty()) {
        json& node = *pending.back();
        pending.pop_back();
        if (node.is_object() || node.is_array()) {
            for (json& child : node)
                pending.push_back(&child);
        } else if (node.is_string()) {
            const std::string& text = node.get_ref<const std::string&>();
            if (text.size() > 1 && text[0] == '$') {
                const auto found = values.find(std::string_view(text).substr(1));
                if (found != values.end())
                    node = *found;
            }
        }
    }
}

// Records merge key by key; any other value replaces; null removes.
void MergeInto(json& target, const json& patch) {
    std::vector<std::pair<json*, const json*>> pending{{&target, &patch}};
    // Pointers into the target can wait here because json keeps records in a std::map, where
    // adding or erasing one key moves no other value. Merging {"f": {"max": 3}} into {"f": {"min":
    // 1, "max": 2}} queues the two inner records as a pair and ends with min 1, max 3.
    while (!pending.empty()) {
        auto [into, from] = pending.back();
        pending.pop_back();
        for (const auto& [key, value] : from->items()) {
            if (value.is_null()) {
                into->erase(key);
            } else if (value.is_object() && into->contains(key) && (*into)[key].is_object()) {
                pending.emplace_back(&(*into)[key], &value);
            } else {
                (*into)[key] = value;
            }
        }
    }
}

json* FindChild(json& node, std::string_view segment) {
    if (!node.contains("children") || !node["children"].is_array())
        return nullptr;
    json& children = node["children"];
    // "#" with more text after it is read as an index, so a child named "#1" can be reached only
    // by its position. Among children of the same name the first wins.
    if (segment.size() > 1 && segment[0] == '#') {
        size_t index = 0;
        for (const char digit : segment.substr(1)) {
            // Comparing before each further digit stops a long number before it can overflow: with
            // 3 children, "#99" gives 9 after the first digit, and the second finds 9 > 3.
            if (digit < '0' || digit > '9' || index > children.size())
                return nullptr;
            index = index * 10 + static_cast<size_t>(digit - '0');
        }
        return index < children.size() ? &children[index] : nullptr;
    }
    for (json& child : children) {
        if (child.is_object() && child.contains("name") && child["name"].is_string() &&
            child["name"].get_ref<const std::string&>() == segment)
            return &child;
    }
    return nullptr;
}

json* FindObject(json& root, std::string_view path) {
    json* node = &root;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        node = FindChild(*node, path.substr(0, slash));
        // "Hips/Torso" first looks up "Hips" and leaves "Torso", which has no slash and so empties
        // the path and ends the loop. An empty path skips the loop and gives the root.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

// "Type" or "Type[n]": the n-th component of that exact type, or nullptr.
json* FindComponent(json& object, std::string_view key) {
    size_t index = 0;
    const size_t bracket = key.find('[');
    if (bracket != std::string_view::npos) {
        if (key.back() != ']' || bracket + 2 >= key.size())
            return nullptr;
        // In "MeshRenderer[1]" the bracket is at 12 and the size is 15, so this walks the one
        // character at 13. "AI[]" was refused above, since 2 + 2 >= 4.
        for (const char digit : key.substr(bracket + 1, key.size() - bracket - 2)) {
            if (digit < '0' || digit > '9' || index > 100000)
                return nullptr;
            index = index * 10 + static_cast<size_t>(digit - '0');
        }
        key = key.substr(0, bracket);
    }
    if (!object.contains("components") || !object["components"].is_array())
        return nullptr;
    for (json& component : object["components"]) {
        // The countdown stands last in the condition, so only components of the wanted type lower
        // it: for "AI[1]" the first AI takes index from 1 to 0 and the second is returned.
        if (component.is_object() && component.contains("type") && component["type"].is_string() &&
            component["type"].get_ref<const std::string&>() == key && index-- == 0)
            return &component;
    }
    return nullptr;
}

bool ApplyOverride(json& root, const std::string& key, const json& value, std::string& problem) {
    const std::string where = "override '" + key + "': ";
    if (!value.is_object()) {
        problem = where + "expected a record of the fields to change";
        return false;
    }
    const size_t colon = key.find(':');
    const std::string_view path = std::string_view(key).substr(0, colon);
    json* object = FindObject(root, path);
    if (object == nullptr || !object->is_object()) {
        problem = where + "the template has no object '" + std::string(path) +
                  "' (paths start below the template's root; \"\" is the root)";
        return false;
    }
    if (colon == std::string::npos) {
        for (const auto& [name, field] : value.items()) {
            // Every name is checked before anything is merged. Refusing name, children and
            // components here also keeps the paths and component keys of later overrides leading
            // to the same places.
            if (name != "tag" && name != "layer" && name != "active" && name != "position" &&
                name != "rotation" && name != "scale") {
                problem = where + "an object's override sets only tag, layer, active, position, rotation "
                                  "and scale, not '" + name + "'";
                return false;
            }
        }
        MergeInto(*object, value);
        return true;
    }
    const std::string_view componentKey = std::string_view(key).substr(colon + 1);
    if (object->contains("template")) {
        problem = where + "'" + std::string(path) + "' is an instance of another template: override its "
                          "components in that template or give that instance overrides";
        return false;
    }
    json* component = FindComponent(*object, componentKey);
    if (component == nullptr) {
        problem = where + "'" + std::string(path) + "' has no component " + std::string(componentKey);
        return false;
    }
    // FindComponent selects by "type", so changing it would also change what other override keys
    // find.
    if (value.contains("type")) {
        problem = where + "a component's \"type\" cannot be overridden";
        return false;
    }
    MergeInto(*component, value);
    return true;
}

}  // namespace

bool TemplateNeedsCopy(const json& document, const json* instance) {
    // Declared parameters call for a copy even without an instance, because the defaults still
    // have to replace the "$name" texts.
    if (document.is_object() && document.contains("parameters"))
        return true;
    return instance != nullptr && instance->is_object() &&
           (instance->contains("parameters") || instance->contains("overrides"));
}

std::optional<json> TemplateForInstance(const json& document, const json* instance, std::string& problem) {
    json copy = document;
    json values = json::object();
    if (copy.is_object() && copy.contains("parameters")) {
        // Taken out of the copy, the values can be read while FillParameters writes into the
        // objects.
        values = std::move(copy["parameters"]);
        copy.erase("parameters");
        if (!values.is_object()) {
            problem = "\"parameters\" must be a record of names and their default values";
            return std::nullopt;
        }
    }
    if (instance != nullptr && instance->contains("parameters")) {
        const json& given = (*instance)["parameters"];
        if (!given.is_object()) {
            problem = "\"parameters\" must be a record of names and values";
            return std::nullopt;
        }
        for (const auto& [name, value] : given.items()) {
            if (!values.contains(name)) {
                problem = "the template has no parameter '" + name + "' (it has: " + DeclaredNames(values) + ")";
                return std::nullopt;
            }
            // The given value replaces the default whole, even when both are records; null is a
            // value here and removes nothing.
            values[name] = value;
        }
    }
    const bool isOneObject = copy.is_object() && copy.contains("objects") && copy["objects"].is_array() &&
                             copy["objects"].size() == 1;
    // A malformed template is left as it is: its own check names the fault.
    if (!isOneObject)
        return copy;
    if (!values.empty())
        FillParameters(copy["objects"], values);
    if (instance != nullptr && instance->contains("overrides")) {
        const json& overrides = (*instance)["overrides"];
        if (!overrides.is_object()) {
            problem = "\"overrides\" must be a record of object paths and the fields to change";
            return std::nullopt;
        }
        // json iterates keys in sorted order, not the file's, so when "X:AI" and "X:AI[0]" set the
        // same field, "X:AI[0]" is applied later and wins.
        for (const auto& [key, value] : overrides.items()) {
            if (!ApplyOverride(copy["objects"][0], key, value, problem))
                return std::nullopt;
        }
    }
    return copy;
}

}  // namespace engine::detail
