/*
 * Turns a resource name into a canonical file path, then reads or parses that file. A name is
 * checked first as plain text and again after symlinks are resolved, and only a regular file
 * strictly below the root is accepted. Both loaders go through Read, which relies on Resolve, so
 * the same rules apply to text and JSON.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/json_errors.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Component-wise, so that /res/levels-old is not taken to lie inside /res/levels.
bool IsStrictlyInside(const std::filesystem::path& candidate, const std::filesystem::path& folder) {
    // For folder /res/levels, the candidate /res/levels/a.json uses up the folder's components and
    // has one left, so it is inside. The folder itself leaves none and is not.
    auto [folderEnd, candidateAt] =
        std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return folderEnd == folder.end() && candidateAt != candidate.end();
}

void RefuseName(std::string_view name) {
    Log::Error("Resource name '" + std::string(name) + "' leaves the resources folder; refused");
}

// Missing allows a second try with .json added, while Outside ends the search.
enum class Lookup : int32_t { Found = 0, Missing = 1, Outside = 2 };

}  // namespace

Resources::Resources(std::filesystem::path resourcesRoot) : root(std::move(resourcesRoot)) {}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name) const {
    // System calls end a path at a null character, so the file opened could differ from the name
    // checked.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        Log::Error("Resource name '" + std::string(name) + "' is not a file name; refused");
        return std::nullopt;
    }
    const std::filesystem::path relative(name);
    // Caught before touching the disk, so the refusal does not depend on what exists outside.
    const std::filesystem::path normal = relative.lexically_normal();
    // "a/../b" normalizes to "b" and passes; "a/../../b" becomes "../b" and is refused. A rooted
    // name must go too, because joining it to the root would replace the root.
    if (relative.has_root_path() || (!normal.empty() && *normal.begin() == "..")) {
        RefuseName(name);
        return std::nullopt;
    }

    std::error_code ec;
    // The root is resolved as well, since candidates have their symlinks followed and could not be
    // compared with an unresolved root.
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec) {
        Log::Error("Resource '" + std::string(name) + "' not found in " + root.string());
        return std::nullopt;
    }

    // Each candidate is checked after symlinks are followed: the lexical check above cannot see them.
    auto lookUp = [&](const std::filesystem::path& candidateName, std::filesystem::path* found) {
        std::error_code lookupError;
        // Accepts a path whose last parts do not exist, so an absent file is still tested for its
        // location before it counts as missing.
        std::filesystem::path resolved =
            std::filesystem::weakly_canonical(canonicalRoot / candidateName, lookupError);
        // The folder itself ("." or "sub/..") is inside but is no resource.
        if (lookupError || resolved == canonicalRoot)
            return Lookup::Missing;
        if (!IsStrictlyInside(resolved, canonicalRoot))
            return Lookup::Outside;
        if (!std::filesystem::is_regular_file(resolved, lookupError))
            return Lookup::Missing;
        *found = std::move(resolved);
        return Lookup::Found;
    };

    std::filesystem::path found;
    Lookup result = lookUp(relative, &found);
    // "cars" tries cars, then cars.json, even when cars is a directory; "cars.txt" gets one try.
    if (result == Lookup::Missing && !relative.has_extension()) {
        result = lookUp(std::filesystem::path(std::string(name) + ".json"), &found);
    }
    switch (result) {
        case Lookup::Found:
            return found;
        case Lookup::Outside:
            RefuseName(name);
            return std::nullopt;
        case Lookup::Missing:
            break;
    }
    Log::Error("Resource '" + std::string(name) + "' not found in " + root.string());
    return std::nullopt;
}

std::optional<std::string> Resources::Read(std::string_view name, std::filesystem::path* file) const {
    std::optional<std::filesystem::path> resolved = Resolve(name);
    if (!resolved)
        return std::nullopt;
    std::string reason;
    std::optional<std::string> text = ReadWholeFile(*resolved, &reason);
    // Logged here, so the loaders pass the empty result on without a second message.
    if (!text)
        Log::Error("Resource '" + std::string(name) + "' could not be read (" + reason + ")");
    *file = std::move(*resolved);
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    std::filesystem::path file;
    return Read(name, &file);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) const {
    std::filesystem::path file;
    std::optional<std::string> text = Read(name, &file);
    if (!text)
        return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& failure) {
        Log::Error("Resource file " + file.string() + " is not valid JSON (" + DescribeParseError(failure) +
                   ")");
        return std::nullopt;
    }
}

}  // namespace engine
