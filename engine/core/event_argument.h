#pragma once
// The one value a scene-bound event may carry to the operations it calls: nothing, a number, an integer,
// a flag, a text, a 2D vector or a pointer record. Operations and listeners say which by the parameter
// they are written with; the kind of a registered operation is checked against the event when a scene
// file binds it, so a mismatch is a load error, not a silent zero.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <glm/glm.hpp>

#include "engine/core/pointer_event_data.h"

namespace engine {

// The order of the alternatives of EventArgument, so a kind is its index.
enum class ArgumentKind : int32_t {
    None = 0,
    Float = 1,
    Int = 2,
    Bool = 3,
    Text = 4,
    Vector2 = 5,
    PointerEvent = 6,
};

using EventArgument =
    std::variant<std::monostate, float, int32_t, bool, std::string, glm::vec2, PointerEventData>;

inline ArgumentKind KindOf(const EventArgument& argument) {
    return static_cast<ArgumentKind>(argument.index());
}

// "nothing", "a number", "an integer" ... for error lines.
std::string_view DescribeArgumentKind(ArgumentKind kind);

namespace detail {

// The parameter of a callable with at most one: void for none. Lambdas, function objects with one call
// operator (std::function included) and plain functions.
template <class F>
struct CallableParameter : CallableParameter<decltype(&F::operator())> {};
template <class R>
struct CallableParameter<R (*)()> {
    using type = void;
};
template <class R, class A>
struct CallableParameter<R (*)(A)> {
    using type = A;
};
template <class C, class R>
struct CallableParameter<R (C::*)()> {
    using type = void;
};
template <class C, class R>
struct CallableParameter<R (C::*)() const> {
    using type = void;
};
template <class C, class R, class A>
struct CallableParameter<R (C::*)(A)> {
    using type = A;
};
template <class C, class R, class A>
struct CallableParameter<R (C::*)(A) const> {
    using type = A;
};

// The parameter type, without reference or const: void, float, int32_t, bool, std::string, glm::vec2,
// PointerEventData or an enumeration (carried as an integer, as scene files write enumerations).
template <class F>
using ParameterOf = std::remove_cvref_t<typename CallableParameter<std::remove_cvref_t<F>>::type>;

// What EventArgument holds for a parameter type.
template <class T>
using StoredArgument = std::conditional_t<std::is_enum_v<T>, int32_t, T>;

template <class T>
constexpr ArgumentKind KindOfParameter() {
    if constexpr (std::is_void_v<T>) {
        return ArgumentKind::None;
    } else {
        using Stored = StoredArgument<T>;
        static_assert(std::is_same_v<Stored, float> || std::is_same_v<Stored, int32_t> ||
                          std::is_same_v<Stored, bool> || std::is_same_v<Stored, std::string> ||
                          std::is_same_v<Stored, glm::vec2> || std::is_same_v<Stored, PointerEventData>,
                      "a scene-callable takes nothing, float, int32_t, an enumeration, bool, std::string, "
                      "glm::vec2 or PointerEventData");
        if constexpr (std::is_same_v<Stored, float>) {
            return ArgumentKind::Float;
        } else if constexpr (std::is_same_v<Stored, int32_t>) {
            return ArgumentKind::Int;
        } else if constexpr (std::is_same_v<Stored, bool>) {
            return ArgumentKind::Bool;
        } else if constexpr (std::is_same_v<Stored, std::string>) {
            return ArgumentKind::Text;
        } else if constexpr (std::is_same_v<Stored, glm::vec2>) {
            return ArgumentKind::Vector2;
        } else {
            return ArgumentKind::PointerEvent;
        }
    }
}

// Wraps a callable of any supported parameter into one taking EventArgument. The caller has checked the
// kind; an argument of another kind calls nothing.
template <class F>
auto EraseParameter(F callable) {
    using Parameter = ParameterOf<F>;
    return [callable = std::move(callable)](const EventArgument& argument) mutable {
        if constexpr (std::is_void_v<Parameter>) {
            callable();
        } else if constexpr (std::is_enum_v<Parameter>) {
            if (const int32_t* value = std::get_if<int32_t>(&argument))
                callable(static_cast<Parameter>(*value));
        } else {
            if (const Parameter* value = std::get_if<Parameter>(&argument))
                callable(*value);
        }
    };
}

}  // namespace detail
}  // namespace engine
