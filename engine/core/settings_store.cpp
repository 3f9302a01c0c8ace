#include "engine/core/settings_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/json_numbers.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A float widened directly to double is written with the double's noise (0.1f becomes
// 0.10000000149011612); going through the float's shortest decimal keeps the file as a person wrote it.
double ToJsonNumber(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    // to_chars writes no terminating zero, so the end of the text has to come from written.ptr.
    std::from_chars(text, written.ptr, widened);
    return widened;
}

// JSON texts are UTF-8: a key or text that is not would make writing the whole file fail.
bool IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// A key for an error line: bytes that are not UTF-8 show as U+FFFD, so the line itself stays good text.
std::string Printable(std::string_view key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A key for an error line that a huge key cannot swamp: its first bytes, and its length past them.
std::string Shortened(std::string_view key) {
    constexpr size_t kShown = 40;
    if (key.size() <= kShown)
        return "'" + std::string(key) + "'";
    // Cut before a character, never inside one: the key is UTF-8, and so must the line be.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
        --cut;
    return "'" + std::string(key.substr(0, cut)) + "'... (" + std::to_string(key.size()) + " bytes)";
}

// The stamp has a resolution of one second, so two calls can give the same text; FreeAsideName
// settles that with a counter.
std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return std::string(text, length);
}

// More corrupt files than this moved aside within one second is not a real run; past it, every name tried
// is refused for some other reason (a name too long for the file system, a folder that cannot be read),
// and the search gives up instead of spinning.
constexpr int kMaxAsideTries = 100;

// A name beside `file` that nothing holds yet, or nullopt with `reason` saying why none was found. A name
// that cannot even be looked up counts as unusable, as a taken one does.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file, std::string& reason) {
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    std::string lastProblem;
    for (int attempt = 0; attempt < kMaxAsideTries; ++attempt) {
        const std::filesystem::path candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        std::error_code ec;
        const std::filesystem::file_type type = std::filesystem::symlink_status(candidate, ec).type();
        if (type == std::filesystem::file_type::not_found)
            return candidate;
        lastProblem =
            type == std::filesystem::file_type::none ? "cannot be looked up: " + ec.message() : "is taken";
    }
    reason = "found no free name in " + std::to_string(kMaxAsideTries) + " tries; the last " + lastProblem;
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path settingsFile) : file(std::move(settingsFile)) {
    // Runs in the body, once values and isSavingBlocked have their initial state, since Load may
    // overwrite both.
    Load();
}

SettingsStore SettingsStore::InMemory() {
    SettingsStore store;
    store.isInMemory = true;
    return store;
}

// Gives null both for a missing key and for a value of another type; nothing is converted, so a
// key set with SetInt is not found as a float. The pointer aims into the map and must be used
// before the entry changes.
template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// Ignores the type, so this can be true while a getter of another type still returns its default.
bool SettingsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    if (IsStorableKey(key))
        Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!IsStorableKey(key))
        return;
    if (!std::isfinite(value)) {
        Log::Error("Setting '" + std::string(key) + "' not changed: " + std::to_string(value) +
                   " cannot be stored in " + file.string());
        return;
    }
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsStorableKey(key))
        return;
    // Checked here, so that one bad text does not make every later save fail.
    if (!IsUtf8(value)) {
        Log::Error("Setting '" + std::string(key) + "' not changed: the text is not valid UTF-8");
        return;
    }
    Set(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end())
        values.erase(found);
    // Saves even when the key was absent, which gives values left over from a failed save another
    // try.
    Save();
}

void SettingsStore::DeleteAll() {
    values.clear();
    Save();
}

bool SettingsStore::IsStorableKey(std::string_view key) const {
    if (IsUtf8(key))
        return true;
    Log::Error("Setting " + Printable(key) + " not changed: the key is not valid UTF-8, which " +
               file.string() + " cannot hold");
    return false;
}

void SettingsStore::Set(std::string_view key, Value value) {
    auto found = values.find(key);
    std::optional<Value> previous;
    if (found == values.end()) {
        found = values.emplace(std::string(key), std::move(value)).first;
    } else {
        previous = std::exchange(found->second, std::move(value));
    }
    // A file past the read limit would be refused at the next start, and the store would never save
    // again: the value that would take it there is refused now, while everything else still fits.
    std::string text = FileText();
    const size_t limit = MaxFileBytes(FileKind::Settings);
    if (text.size() > limit) {
        if (previous)
            found->second = std::move(*previous);
        else
            values.erase(found);
        Log::Error("Setting " + Shortened(key) + " not changed: " + file.string() + " would grow to " +
                   std::to_string(text.size()) + " bytes, over its limit of " + std::to_string(limit));
        return;
    }
    Write(text);
}

std::string SettingsStore::FileText() const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int32_t* integer = std::get_if<int32_t>(&value)) {
            document[key] = *integer;
        } else if (const float* number = std::get_if<float>(&value)) {
            document[key] = ToJsonNumber(*number);
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    return document.dump(4) + "\n";
}

void SettingsStore::Save() const {
    Write(FileText());
}

void SettingsStore::Write(const std::string& text) const {
    if (isSavingBlocked || isInMemory)
        return;
    std::string reason;
    if (!WriteFileAtomically(file, text, &reason)) {
        Log::Error("Settings file " + file.string() + " could not be saved (" + reason +
                   "); keeping the values in memory");
    }
}

void SettingsStore::Load() {
    // Before anything is read or written: temporary files of a save that never got to its rename.
    if (const size_t removed = RemoveStaleTemporaryFiles(file)) {
        Log::Info("Settings file " + file.string() + ": removed " + std::to_string(removed) +
                  " temporary file" + (removed == 1 ? "" : "s") + " left by an interrupted save");
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec)
        return;

    std::string reason;
    // Only a regular file of sensible size: a FIFO here would block the start forever, /dev/zero would
    // fill memory.
    std::optional<std::string> text = ReadRegularFile(file, FileKind::Settings, &reason);
    if (!text) {
        // Saving over a file we could not read might destroy settings that are only unreadable for now.
        isSavingBlocked = true;
        Log::Error("Settings file " + file.string() + " could not be read (" + reason +
                   "); starting from defaults and not saving over it");
        return;
    }

    // Every refusal of the parser (a number no double holds included) makes the file corrupt.
    std::string problem;
    std::optional<nlohmann::json> parsed = ParseJson(*text, &problem);
    nlohmann::json document = parsed ? std::move(*parsed) : nlohmann::json::object();
    if (problem.empty() && !document.is_object()) {
        problem = std::string("the top level is ") + document.type_name() + ", not an object";
    }

    std::map<std::string, Value, std::less<>> loaded;
    if (problem.empty()) {
        for (const auto& [key, item] : document.items()) {
            if (item.is_number_integer()) {
                const bool fits = item.is_number_unsigned()
                                      ? item.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                                      : item.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                            item.get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (!fits) {
                    problem = "'" + key + "' holds " + item.dump() + ", outside the 32-bit integer range";
                    break;
                }
                loaded.emplace(key, static_cast<int32_t>(item.get<int64_t>()));
            } else if (item.is_number_float()) {
                std::optional<float> number = JsonToFloat(item);
                if (!number) {
                    problem = "'" + key + "' holds " + item.dump() + ", too large for a float";
                    break;
                }
                loaded.emplace(key, *number);
            } else if (item.is_string()) {
                loaded.emplace(key, item.get<std::string>());
            } else {
                problem =
                    "'" + key + "' holds " + std::string(item.type_name()) + ", which settings never store";
                break;
            }
        }
    }

    if (problem.empty()) {
        values = std::move(loaded);
        return;
    }

    const std::optional<std::filesystem::path> aside = FreeAsideName(file, reason);
    if (!aside) {
        isSavingBlocked = true;
        Log::Error("Settings file " + file.string() + " is corrupt (" + problem +
                   "); could not move it aside (" + reason +
                   "), so it stays in place and settings will not be saved");
        return;
    }
    std::filesystem::rename(file, *aside, ec);
    if (ec) {
        isSavingBlocked = true;
        Log::Error("Settings file " + file.string() + " is corrupt (" + problem + "); could not move it to " +
                   aside->string() + " (" + ec.message() +
                   "), so it stays in place and settings will not be saved");
        return;
    }
    Log::Error("Settings file " + file.string() + " is corrupt (" + problem + "); moved it to " +
               aside->string() + " and starting from defaults");
}

}  // namespace engine
