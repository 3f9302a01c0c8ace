#pragma once
// Keeps the data object as compact JSON text in "data.json".
//
// Failures are logged as one error line and raised again: "Serialization failed due to: ", "File save
// failed due to: ", "Couldn't read data from <path> due to: " and "Deserialization failed due to: ", each
// followed by the failure's own message. A file that cannot be read or parsed is left as it is.

#include <string>

#include "core_extensions/save/detail/file_saver.h"
#include "core_extensions/save/detail/save_file.h"

namespace CoreExtensions {

template <SaveData T>
class JsonSaver final : public detail::FileSaver<T> {
public:
    JsonSaver() : detail::FileSaver<T>("data.json", detail::FileFailureLog::Logged) {}

private:
    std::string Encode(const T& data) const override {
        const SaveJson document(data);
        detail::RefuseNonFiniteNumbers(document);
        return document.dump();
    }
    T Decode(const std::string& text) const override { return SaveJson::parse(text).template get<T>(); }
};

}  // namespace CoreExtensions
