#pragma once
// The player's persistent settings (volume, best times, chosen options): integers, floats and texts by
// key, kept as one JSON object in a file that every change replaces atomically.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    // Loads `file` when it exists. A corrupt file (not JSON, a number no double or float holds, a value of
    // another type) is moved aside (never deleted) with one error line, and the store starts empty. A file
    // that cannot be read (not a regular file, over 1 MiB, no permission) stays as it is and is never saved
    // over. Temporary files of an earlier save that was killed before its rename are removed first.
    explicit SettingsStore(std::filesystem::path file);
    // A store that starts empty and never touches a file: a replay's settings, which must not become the
    // player's.
    static SettingsStore InMemory();

    // A key that is missing or holds another type reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    // Each change is saved at once. When saving fails, one error line says why and the value stays in
    // memory, to be saved with the next change that succeeds. A key that is not valid UTF-8 (which a JSON
    // file cannot hold), or a key or value that would take the file past the 1 MiB it may be read at, is
    // refused with one error line, and nothing changes.
    void SetInt(std::string_view key, int32_t value);
    // NaN and infinities have no JSON form; they are refused with an error line and the key is unchanged.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Empty for a store kept in memory.
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    SettingsStore() = default;

    void Load();
    bool IsStorableKey(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Save() const;
    // The file as the values would be saved now.
    std::string FileText() const;
    void Write(const std::string& text) const;
    template <typename T>
    const T* Find(std::string_view key) const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    // Set when a corrupt file could not be moved aside: saving would then overwrite the only copy.
    bool isSavingBlocked = false;
    bool isInMemory = false;
};

}  // namespace engine
