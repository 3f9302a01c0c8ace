/*
 * Counts the recorded pulses of one strength, giving 0 if none match.
 */
#include "engine/platform/haptics.h"

#include <algorithm>

namespace engine {

size_t HeadlessHaptics::Count(HapticImpact impact) const {
    return static_cast<size_t>(std::count(pulses.begin(), pulses.end(), impact));
}

}  // namespace engine
