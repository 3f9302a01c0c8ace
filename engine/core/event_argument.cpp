/*
 * Gives each argument kind a phrase with its article, ready to stand inside an error line.
 */
#include "engine/core/event_argument.h"

namespace engine {

std::string_view DescribeArgumentKind(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "nothing";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::Int:
            return "an integer";
        case ArgumentKind::Bool:
            return "a flag";
        case ArgumentKind::Text:
            return "a text";
        case ArgumentKind::Vector2:
            return "a 2D vector";
        case ArgumentKind::PointerEvent:
            return "a pointer record";
    }
    // Reached only by a number cast to ArgumentKind that matches no enumerator, as every
    // enumerator returns above.
    return "an unknown kind";
}

}  // namespace engine
