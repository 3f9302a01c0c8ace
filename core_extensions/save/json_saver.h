#pragma once
// Keeps the data object as compact JSON text in "data.json".
//
// Failures are logged as one error line and raised again: "Serialization failed due to: ", "File save
// failed due to: ", "Couldn't read data from <path> due to: " and "Deserialization failed due to: ", each
// followed by the failure's own message. A file that cannot be read or parsed is left as it is.

#include <string>

#include "core_extensions/save/detail/save_file.h"
#include "core_extensions/save/i_saver.h"
#include "core_extensions/save/save_errors.h"

namespace CoreExtensions {

template <SaveData T>
class JsonSaver final : public ISaver<T> {
public:
    // Asks for the persistent data directory here, on the thread that creates the saver.
    JsonSaver() : buildSavePath(detail::BuildSavePathFor("data.json")) {}

    const std::string& EditorSavePath() const override { return editorSavePath; }
    const std::string& BuildSavePath() const override { return buildSavePath; }
    std::string GetPath() const override { return detail::PathInForce(editorSavePath, buildSavePath); }

    using ISaver<T>::Save;
    void Save(const T* data) override {
        if (data == nullptr)
            throw NullDataError("Data cannot be null");
        std::string text;
        try {
            const SaveJson document(*data);
            detail::RefuseNonFiniteNumbers(document);
            text = document.dump();
            detail::CheckSaveSize(text.size());
        } catch (...) {
            detail::ReportAndRethrow("Serialization failed due to: ");
        }
        try {
            detail::WriteSaveFile(GetPath(), text);
        } catch (...) {
            detail::ReportAndRethrow("File save failed due to: ");
        }
    }

    T Load() override {
        const std::string path = GetPath();
        T fresh{};
        if (!detail::IsAnythingAt(path)) {
            fresh.Init();
            Save(&fresh);
            return fresh;
        }
        std::string text;
        try {
            text = detail::ReadSaveFile(path);
        } catch (...) {
            detail::ReportAndRethrow("Couldn't read data from " + path + " due to: ");
        }
        try {
            return SaveJson::parse(text).template get<T>();
        } catch (...) {
            detail::ReportAndRethrow("Deserialization failed due to: ");
        }
    }

    void Delete() override { detail::DeleteSaveFile(GetPath()); }

private:
    const std::string editorSavePath = "Assets/data.json";
    const std::string buildSavePath;
};

}  // namespace CoreExtensions
