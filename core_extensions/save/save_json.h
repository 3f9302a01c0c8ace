#pragma once
// The JSON document type of save files: nlohmann's JSON with every number checked against its field
// (detail/save_json_serializer.h). Data types convert to it through templated to_json/from_json, which
// SAVE_DATA_FIELDS (save_data.h) writes for them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core_extensions/save/detail/save_json_serializer.h"

namespace CoreExtensions {

using SaveJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double,
                         std::allocator, detail::SaveJsonSerializer, std::vector<std::uint8_t>>;

namespace detail {

// Raises SaveDataError for a NaN or infinity anywhere in `document` ("NaN at /bestTime cannot be written to
// a JSON save file"): JSON has no text for them, and nlohmann would write null, which no float field reads.
void RefuseNonFiniteNumbers(const SaveJson& document);

}  // namespace detail
}  // namespace CoreExtensions
