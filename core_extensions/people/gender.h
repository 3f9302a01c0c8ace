#pragma once
// Which name pool a person is drawn from. Any value other than Male counts as female wherever a pool is
// chosen.

#include <cstdint>

namespace CoreExtensions {

enum class Gender : int32_t {
    Male = 0,
    Female = 1,
};

}  // namespace CoreExtensions
