#pragma once
// Internal: when something due `seconds` of game time from now (a seconds wait, a delayed destroy) counts
// as due, so that it lands on the frame the delay names at every frame rate.

#include <algorithm>

namespace engine::detail {

// Frame deltas are floats, so the game clock falls a hair short of a delay it should meet exactly: five
// frames of 1/50 s (0.02f is 0.0199999996) add up to 0.0999999978, short of 0.1f (0.1000000015) by
// 3.7e-9 s, and a 0.1 s delay at 50 fps would take six frames. A float delta is off by at most one part in
// 2^24 (6e-8) of itself, twice that with the time scale applied, so a delay falls short by at most that
// part of its length: a millionth of the length, and never less than a microsecond, covers it and stays
// far below any frame.
inline double DueTime(double now, float seconds) {
    const double delay = static_cast<double>(seconds);
    return now + delay - std::max(1e-6, 1e-6 * delay);
}

}  // namespace engine::detail
