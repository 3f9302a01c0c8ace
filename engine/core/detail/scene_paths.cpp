/*
 * Translates between live objects and the texts that scene files use to name them. Writing goes
 * from an object through IndexPath to an index path, which ReferenceTextFor extends with a
 * component type where the plain path would pick something else. Reading goes the other way:
 * ParseReferenceText splits the text, ResolveObjectPath walks the path part down from the tops,
 * and FindReferenceTarget picks the object or component that suits the field. Both directions must
 * count siblings and components alike, or a saved reference comes back pointing elsewhere. Nothing
 * is kept between calls.
 */
#include "engine/core/detail/scene_paths.h"

#include <charconv>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine::detail {
namespace {

// The whole text must be one unsigned number: from_chars stops at the first other character, so
// "1x" leaves an unread tail and is refused, as are "-1", " 1" and a number too large for size_t.
std::optional<size_t> ParseIndex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    size_t index = 0;
    const char* end = digits.data() + digits.size();
    auto [where, error] = std::from_chars(digits.data(), end, index);
    if (error != std::errc{} || where != end)
        return std::nullopt;
    return index;
}

// "a Collider reference", "an object reference".
std::string AReference(std::string_view typeName) {
    const bool isVowel =
        !typeName.empty() && std::string_view("AEIOUaeiou").find(typeName[0]) != std::string_view::npos;
    return std::string(isVowel ? "an " : "a ") + std::string(typeName) + " reference";
}

}  // namespace

// Climbs from the object to the nearest enclosing top, noting sibling indices from the bottom up,
// and then writes them reversed. For child 2 of child 0 of tops[1] the steps are {2, 0} and the
// path is "#1/#0/#2". Entries of `tops` must not be null.
std::optional<std::string> IndexPath(const GameObject& object, const std::vector<GameObject*>& tops) {
    std::vector<size_t> steps;
    const Transform* step = &object.GetTransform();
    while (step != nullptr) {
        for (size_t i = 0; i < tops.size(); ++i) {
            if (&tops[i]->GetTransform() == step) {
                std::string path = "#" + std::to_string(i);
                for (auto it = steps.rbegin(); it != steps.rend(); ++it)
                    path += "/#" + std::to_string(*it);
                return path;
            }
        }
        steps.push_back(step->SiblingIndex());
        step = step->Parent();
    }
    return std::nullopt;
}

// Eats the path one segment at a time, the first looked up among the tops and later ones among the
// children of the previous match. With repeated names the first match wins, and a name that starts
// with '#' can't be reached, since it is read as an index. An empty path gives null; one trailing
// slash is ignored.
GameObject* ResolveObjectPath(std::string_view path, const FileTops& tops) {
    const Transform* current = nullptr;
    bool isFirst = true;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        if (!segment.empty() && segment[0] == '#') {
            const auto index = ParseIndex(segment.substr(1));
            if (!index)
                return nullptr;
            if (isFirst) {
                next = *index < tops.size() ? &tops[*index].object->GetTransform() : nullptr;
            } else {
                // `current` is set here, because a first segment that finds nothing has already
                // returned.
                next = current->Child(*index);
            }
        } else if (isFirst) {
            for (const FileTop& top : tops) {
                if (top.name == segment) {
                    next = &top.object->GetTransform();
                    break;
                }
            }
        } else {
            for (const Transform* child : current->Children()) {
                if (child->GetGameObject().Name() == segment) {
                    next = child;
                    break;
                }
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        isFirst = false;
    }
    return current != nullptr ? &current->GetGameObject() : nullptr;
}

// Splits at the last colon, so "A:B:C[2]" is path "A:B", type "C", index 2. The views point into
// `text`, which must outlive the result.
std::optional<ReferenceText> ParseReferenceText(std::string_view text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return ReferenceText{text, {}, 0};
    ReferenceText parsed{text.substr(0, colon), text.substr(colon + 1), 0};
    if (parsed.typeName.ends_with(']')) {
        const size_t open = parsed.typeName.find('[');
        if (open == std::string_view::npos)
            return std::nullopt;
        // Cuts out what lies between the brackets: "Box[12]" has size 7 and `open` 3, so 2
        // characters from position 4 give "12". "Box[]" and "B[1][2]" fail in ParseIndex.
        const auto index = ParseIndex(parsed.typeName.substr(open + 1, parsed.typeName.size() - open - 2));
        if (!index)
            return std::nullopt;
        parsed.index = *index;
        parsed.typeName = parsed.typeName.substr(0, open);
    }
    // Catches "Racer:", a lone "[1]", an unclosed "Box[1", and a colon that sits before a later
    // path segment, as in "A:B/C".
    if (parsed.typeName.empty() || parsed.typeName.find_first_of("[]/") != std::string_view::npos)
        return std::nullopt;
    return parsed;
}

ReferenceLookup FindReferenceTarget(const ReferenceText& text, GameObject& object,
                                    const ReferenceField& field, const ComponentRegistry& registry) {
    if (text.typeName.empty()) {
        if (Object* first = field.FirstOn(object))
            return {first, {}};
        return {nullptr, "object '" + object.Path() + "' has no " + std::string(field.TypeName())};
    }
    const std::string typeName(text.typeName);
    if (field.Kind() != ReferenceKind::Component)
        return {nullptr, typeName + " does not fit " + AReference(field.TypeName())};
    // A registered name picks by exact type; the field's own type name (an abstract base) picks by kind.
    const bool isExact = registry.Has(typeName);
    if (!isExact && text.typeName != field.TypeName()) {
        return {nullptr,
                "'" + typeName + "' is not a component type that fits " + AReference(field.TypeName())};
    }
    size_t seen = 0;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        const bool matches = isExact ? component->TypeName() == text.typeName : field.Fits(*component);
        if (!matches)
            continue;
        // The index counts live matches only, as ReferenceTextFor does. With two matches, index 1
        // takes the second, while index 2 ends the loop with `seen` at 2, which the last message
        // reports.
        if (seen++ == text.index) {
            if (!field.Fits(*component))
                return {nullptr, typeName + " does not fit " + AReference(field.TypeName())};
            return {component.get(), {}};
        }
    }
    if (seen == 0)
        return {nullptr, "object '" + object.Path() + "' has no " + typeName};
    return {nullptr, "object '" + object.Path() + "' has no " + typeName + "[" + std::to_string(text.index) +
                         "] (it has " + std::to_string(seen) + ")"};
}

std::string ReferenceTextFor(std::string ownerPath, GameObject& owner, Object& target,
                             const ReferenceField& field) {
    // The short form is kept only if FirstOn, which FindReferenceTarget uses for a plain path,
    // gives this very target back.
    if (field.Kind() != ReferenceKind::Component || field.FirstOn(owner) == &target)
        return ownerPath;
    const auto* component = dynamic_cast<const Component*>(&target);
    if (component == nullptr)
        return ownerPath;
    // Counts live components of the same type ahead of the target. Zero is left unwritten because
    // ParseReferenceText assumes it.
    size_t index = 0;
    for (const auto& other : owner.Components()) {
        if (other.get() == component)
            break;
        if (other->IsAlive() && other->TypeName() == component->TypeName())
            ++index;
    }
    std::string text = std::move(ownerPath) + ":" + std::string(component->TypeName());
    if (index > 0)
        text += "[" + std::to_string(index) + "]";
    return text;
}

}  // namespace engine::detail
