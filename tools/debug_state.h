#pragma once
// Whether the debug-only gizmos are meant to be shown.

#include <cstdint>
#include <string_view>

namespace tools {

enum class DebugState : int32_t { On = 0, Off = 1 };

// "On" or "Off", as declared.
constexpr std::string_view DebugStateName(DebugState state) {
    return state == DebugState::On ? "On" : "Off";
}

}  // namespace tools
