#pragma once
// What a type needs to be saved by a DataController, and the one line that lists its saved fields for both
// formats:
//
//   struct Progress : CoreExtensions::IData {
//       int32_t level = 0;
//       std::vector<float> bestTimes;
//       void Init() override { level = 1; }
//       SAVE_DATA_FIELDS(Progress, level, bestTimes)
//   };
//
// In JSON a field missing from the file keeps the value the type's construction gives it, so a field added
// later does not make older files unreadable. Field types may be numbers, flags, texts, enumerations, lists,
// maps and other types that list their fields this way.

#include <concepts>

#include <cereal/archives/binary.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "core_extensions/save/detail/bounded_binary_archive.h"
#include "core_extensions/save/i_data.h"
#include "core_extensions/save/save_json.h"

namespace CoreExtensions {

// Implements IData, is constructible without arguments, and converts both ways in both formats.
template <class T>
concept SaveData = std::derived_from<T, IData> && std::default_initializable<T> && std::movable<T> &&
    std::constructible_from<SaveJson, const T&> && requires(const SaveJson& json) {
    json.template get<T>();
} && cereal::traits::is_output_serializable<T, cereal::BinaryOutputArchive>::value &&
    cereal::traits::is_input_serializable<T, detail::BoundedBinaryInputArchive>::value;

}  // namespace CoreExtensions

// Lists the saved fields of `Type` once: the JSON conversions (templated, so SaveJson finds them) and the
// binary serialize step.
#define SAVE_DATA_FIELDS(Type, ...)                                                             \
    template <class BasicJsonType>                                                              \
    friend void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    template <class BasicJsonType>                                                              \
    friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {        \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }                                                                                           \
    template <class Archive>                                                                    \
    void serialize(Archive& archive) {                                                          \
        archive(__VA_ARGS__);                                                                   \
    }
