#pragma once
// Failures the save system raises of its own. Failures of the JSON and binary serializers reach the caller
// as those libraries raise them (nlohmann::json::exception, cereal::Exception).

#include <stdexcept>
#include <string>

namespace CoreExtensions {

// Save was handed no object: "Data cannot be null".
class NullDataError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The save file could not be read, written or deleted; the message says why.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The save file could not be opened at all (missing, no permission): the binary saver raises this without
// a log line, the caller hears of it directly.
class SaveFileOpenError : public SaveFileError {
public:
    using SaveFileError::SaveFileError;
};

// The object and the file do not fit each other: a number that its field cannot hold, an object too large
// for a save file.
class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace CoreExtensions
