#pragma once
// One file format for one data type: where its file lives and how an object goes in and out of it.

#include <string>

#include "core_extensions/save/save_data.h"

namespace CoreExtensions {

template <SaveData T>
class ISaver {
public:
    virtual ~ISaver() = default;

    // The file used while the game runs inside the editor, relative to the editor's working folder.
    virtual const std::string& EditorSavePath() const = 0;
    // The file used everywhere else, inside the persistent data directory.
    virtual const std::string& BuildSavePath() const = 0;
    // The editor path inside the editor, the build path elsewhere; asked anew on each call.
    virtual std::string GetPath() const = 0;

    // Replaces the file with `data` as a whole. Null raises NullDataError("Data cannot be null").
    virtual void Save(const T* data) = 0;
    void Save(const T& data) { Save(&data); }
    // The object in the file; when nothing is at the path, a fresh object after Init(), saved first.
    virtual T Load() = 0;
    // Removes the file; nothing happens when there is none.
    virtual void Delete() = 0;
};

}  // namespace CoreExtensions
