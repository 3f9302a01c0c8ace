#pragma once
// What both savers share: their two paths, the path in force, the first load that creates the file, the
// null check, the size limit, atomic writes, bounded reads, deleting, and the log-then-raise step around
// each. A format only turns an object into bytes and back, and says whether it tells of file failures
// itself (JSON) or leaves an unopenable or unwritable file to its caller without a line (binary).

#include <string>
#include <string_view>

#include "core_extensions/save/detail/save_file.h"
#include "core_extensions/save/i_saver.h"
#include "core_extensions/save/save_errors.h"

namespace CoreExtensions::detail {

enum class FileFailureLog : int32_t {
    Logged = 0,        // "File save failed due to: ...", "Couldn't read data from ..." for every failure
    LeftToCaller = 1,  // a file that cannot be written or opened is raised without a log line
};

template <SaveData T>
class FileSaver : public ISaver<T> {
public:
    const std::string& EditorSavePath() const final { return editorSavePath; }
    const std::string& BuildSavePath() const final { return buildSavePath; }
    std::string GetPath() const final { return PathInForce(editorSavePath, buildSavePath); }

    using ISaver<T>::Save;
    void Save(const T* data) final {
        if (data == nullptr)
            throw NullDataError("Data cannot be null");
        std::string bytes;
        try {
            bytes = Encode(*data);
            CheckSaveSize(bytes.size());
        } catch (...) {
            ReportAndRethrow("Serialization failed due to: ");
        }
        try {
            WriteSaveFile(GetPath(), bytes);
        } catch (...) {
            if (fileFailureLog == FileFailureLog::LeftToCaller)
                throw;
            ReportAndRethrow("File save failed due to: ");
        }
    }

    T Load() final {
        const std::string path = GetPath();
        T fresh{};
        if (!IsAnythingAt(path)) {
            fresh.Init();
            Save(&fresh);
            return fresh;
        }
        std::string bytes;
        try {
            bytes = ReadSaveFile(path);
        } catch (const SaveFileOpenError&) {
            if (fileFailureLog == FileFailureLog::LeftToCaller)
                throw;
            ReportAndRethrow("Couldn't read data from " + path + " due to: ");
        } catch (...) {
            ReportAndRethrow("Couldn't read data from " + path + " due to: ");
        }
        try {
            return Decode(bytes);
        } catch (...) {
            ReportAndRethrow("Deserialization failed due to: ");
        }
    }

    void Delete() final { DeleteSaveFile(GetPath()); }

protected:
    // "Assets/<fileName>" in the editor, `fileName` in the persistent data directory elsewhere; the data
    // directory is asked for here, on the thread that creates the saver. Temporaries of a save that was
    // killed before its rename are removed here, as the game starts using the file.
    FileSaver(std::string_view fileName, FileFailureLog failureLog)
        : editorSavePath("Assets/" + std::string(fileName)),
          buildSavePath(BuildSavePathFor(fileName)),
          fileFailureLog(failureLog) {
        RemoveInterruptedSaves(PathInForce(editorSavePath, buildSavePath));
    }

    // The object as the file's bytes; a failure is raised (and logged as a serialization failure).
    virtual std::string Encode(const T& data) const = 0;
    // The object the file's bytes hold; a failure is raised (and logged as a deserialization failure).
    virtual T Decode(const std::string& bytes) const = 0;

private:
    const std::string editorSavePath;
    const std::string buildSavePath;
    const FileFailureLog fileFailureLog;
};

}  // namespace CoreExtensions::detail
