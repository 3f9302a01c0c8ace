#pragma once
// Which file format a data controller keeps its object in.

#include <cstdint>

namespace CoreExtensions {

enum class SaveType : int32_t {
    Binary = 0,  // "data.bin", written by the binary object serializer (BinarySaver)
    Json = 1,    // "data.json", compact JSON text (JsonSaver); what the controller falls back to
};

}  // namespace CoreExtensions
