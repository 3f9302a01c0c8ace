#pragma once
// Keeps the data object in "data.bin", written by cereal's binary archive and read back by a bounded reader
// that refuses corrupt or truncated files.
//
// A file that cannot be opened raises SaveFileOpenError without a log line, and a file that cannot be
// written raises SaveFileError the same way: the caller hears of both directly. Other failures are logged
// as one error line and raised again: "Serialization failed due to: ", "Couldn't read data from <path> due
// to: " (not a regular file, too large, unreadable) and "Deserialization failed due to: ", each followed by
// the failure's own message. A file that cannot be read or parsed is left as it is.

#include <sstream>
#include <string>

#include <cereal/archives/binary.hpp>

#include "core_extensions/save/detail/bounded_binary_archive.h"
#include "core_extensions/save/detail/save_file.h"
#include "core_extensions/save/i_saver.h"
#include "core_extensions/save/save_errors.h"

namespace CoreExtensions {

template <SaveData T>
class BinarySaver final : public ISaver<T> {
public:
    // Asks for the persistent data directory here, on the thread that creates the saver.
    BinarySaver() : buildSavePath(detail::BuildSavePathFor("data.bin")) {}

    const std::string& EditorSavePath() const override { return editorSavePath; }
    const std::string& BuildSavePath() const override { return buildSavePath; }
    std::string GetPath() const override { return detail::PathInForce(editorSavePath, buildSavePath); }

    using ISaver<T>::Save;
    void Save(const T* data) override {
        if (data == nullptr)
            throw NullDataError("Data cannot be null");
        std::string bytes;
        try {
            std::ostringstream stream(std::ios::binary);
            {
                cereal::BinaryOutputArchive archive(stream);
                archive(*data);
            }
            bytes = std::move(stream).str();
            detail::CheckSaveSize(bytes.size());
        } catch (...) {
            detail::ReportAndRethrow("Serialization failed due to: ");
        }
        detail::WriteSaveFile(GetPath(), bytes);
    }

    T Load() override {
        const std::string path = GetPath();
        T fresh{};
        if (!detail::IsAnythingAt(path)) {
            fresh.Init();
            Save(&fresh);
            return fresh;
        }
        std::string bytes;
        try {
            bytes = detail::ReadSaveFile(path);
        } catch (const SaveFileOpenError&) {
            throw;
        } catch (...) {
            detail::ReportAndRethrow("Couldn't read data from " + path + " due to: ");
        }
        try {
            T loaded{};
            detail::BoundedBinaryInputArchive archive(bytes);
            archive(loaded);
            return loaded;
        } catch (...) {
            detail::ReportAndRethrow("Deserialization failed due to: ");
        }
    }

    void Delete() override { detail::DeleteSaveFile(GetPath()); }

private:
    const std::string editorSavePath = "Assets/data.bin";
    const std::string buildSavePath;
};

}  // namespace CoreExtensions
