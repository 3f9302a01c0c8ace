#pragma once
// Programming errors: misuse that no file, option or player can cause, only code calling the engine the
// wrong way. STONESPRINT_ASSERT(condition, fix) stops the program with one line that names the place, the
// condition and what to change, so the mistake is found where it is made instead of as a crash later.
// Active in the dev, test and sanitizer builds (STONESPRINT_ASSERTIONS), compiled out of release builds;
// the condition is then not evaluated, so it must have no effects.
//
// Outside input is never asserted: what can fail on a file or an option returns an optional (or null or
// false) with its problem text instead. See "Failing" in the README.

namespace engine::detail {

// Writes "<file>:<line>: assertion failed: <condition>: <fix>" to standard error and aborts.
[[noreturn]] void FailAssertion(const char* file, int line, const char* condition, const char* fix);

}  // namespace engine::detail

namespace engine {

#if defined(STONESPRINT_ASSERTIONS)
inline constexpr bool kAssertionsActive = true;
#else
inline constexpr bool kAssertionsActive = false;
#endif

}  // namespace engine

#if defined(STONESPRINT_ASSERTIONS)
#define STONESPRINT_ASSERT(condition, fix) \
    ((condition) ? static_cast<void>(0)    \
                 : ::engine::detail::FailAssertion(__FILE__, __LINE__, #condition, (fix)))
#else
// sizeof keeps the names in the condition used, without running it.
#define STONESPRINT_ASSERT(condition, fix) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
