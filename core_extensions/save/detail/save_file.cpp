/*
 * Does the path, file and error work beneath FileSaver and DataController. The path in force goes
 * to the check, read, write and delete functions, which raise failures as save exceptions.
 * ReportAndRethrow logs a failure and passes it on; RunOnWorker ends it, since an exception
 * leaving a thread function would terminate the process. The two share thread-local state so that
 * a failure already logged gets no second line.
 */
#include "core_extensions/save/detail/save_file.h"

#include <exception>
#include <system_error>

#include "core_extensions/save/save_errors.h"
#include "engine/core/atomic_file.h"
#include "engine/core/bounded_file.h"
#include "engine/core/data_directory.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace CoreExtensions::detail {
namespace {

// Set while a worker runs: the failure that ReportAndRethrow last logged on this thread.
thread_local bool isTrackingReports = false;
thread_local std::exception_ptr lastReported;

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "an unknown failure";
    }
}

}  // namespace

std::filesystem::path PersistentDataDirectory() {
    if (engine::Runtime::HasCurrent()) {
        const std::filesystem::path& own = engine::Runtime::Current().Options().dataDirectory;
        if (!own.empty())
            return own;
    }
    return engine::DataDirectory::Get();
}

std::string BuildSavePathFor(std::string_view fileName) {
    return (PersistentDataDirectory() / fileName).string();
}

std::string PathInForce(const std::string& editorPath, const std::string& buildPath) {
    return engine::Runtime::IsEditor() ? editorPath : buildPath;
}

// Links are not followed, so a dangling one counts as something. A query that fails for a reason
// other than a missing file counts too: FileSaver::Load then tries to read instead of saving a
// fresh object there.
bool IsAnythingAt(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    return status.type() != std::filesystem::file_type::not_found;
}

std::string ReadSaveFile(const std::string& path) {
    std::string reason;
    engine::FileReadFailure failure = engine::FileReadFailure::None;
    std::optional<std::string> bytes =
        engine::ReadRegularFile(path, engine::FileKind::SaveData, &reason, &failure);
    if (bytes)
        return std::move(*bytes);
    if (failure == engine::FileReadFailure::CannotOpen)
        throw SaveFileOpenError(reason);
    throw SaveFileError(reason);
}

void WriteSaveFile(const std::string& path, std::string_view contents) {
    std::string reason;
    if (!engine::WriteFileAtomically(path, contents, &reason))
        throw SaveFileError(reason);
}

void DeleteSaveFile(const std::string& path) {
    std::error_code ec;
    // A missing path, a directory or a failed query ends here quietly. For a link, the link itself
    // is removed, not its target.
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink)
        return;
    // False without an error means the file vanished after the check, which is no failure.
    if (!std::filesystem::remove(path, ec) && ec)
        throw SaveFileError("cannot delete " + path + ": " + ec.message());
}

void RemoveInterruptedSaves(const std::string& path) {
    if (const size_t removed = engine::RemoveStaleTemporaryFiles(path)) {
        engine::Log::Info("Save file " + path + ": removed " + std::to_string(removed) + " temporary file" +
                          (removed == 1 ? "" : "s") + " left by an interrupted save");
    }
}

void CheckSaveSize(size_t bytes) {
    if (bytes > kMaxSaveFileBytes) {
        throw SaveDataError("the data takes " + std::to_string(bytes) + " bytes, more than the " +
                            std::to_string(kMaxSaveFileBytes) + " a save file may hold");
    }
}

// Call only inside a catch block: the bare throw raises the current exception again with its type
// intact, and terminates when there is none.
void ReportAndRethrow(const std::string& prefix) {
    std::exception_ptr failure = std::current_exception();
    engine::Log::Error(prefix + MessageOf(failure));
    if (isTrackingReports)
        lastReported = failure;
    throw;
}

void RunOnWorker(std::string_view operation, const std::function<void()>& work) {
    isTrackingReports = true;
    lastReported = nullptr;
    try {
        work();
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        // Compares the exception object, not its text: a failed decode was logged by the saver,
        // while null data was not and gets its line here.
        if (failure != lastReported)
            engine::Log::Error(std::string(operation) + " failed due to: " + MessageOf(failure));
    }
    lastReported = nullptr;
    isTrackingReports = false;
}

}  // namespace CoreExtensions::detail
