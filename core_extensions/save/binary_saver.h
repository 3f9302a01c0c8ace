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
#include "core_extensions/save/detail/file_saver.h"

namespace CoreExtensions {

template <SaveData T>
class BinarySaver final : public detail::FileSaver<T> {
public:
    BinarySaver() : detail::FileSaver<T>("data.bin", detail::FileFailureLog::LeftToCaller) {}

private:
    std::string Encode(const T& data) const override {
        std::ostringstream stream(std::ios::binary);
        {
            cereal::BinaryOutputArchive archive(stream);
            archive(data);
        }
        return std::move(stream).str();
    }
    T Decode(const std::string& bytes) const override {
        T loaded{};
        detail::BoundedBinaryInputArchive archive(bytes);
        archive(loaded);
        return loaded;
    }
};

}  // namespace CoreExtensions
