#pragma once
// The bounds of what a run may be asked for, shared by the command line and the replay files that record
// a run's settings, so the two can never disagree about what a run may be.

#include <cstdint>

namespace app {

// Races one run may play: --races, and a recording's "races".
inline constexpr int32_t kMostRaces = 100000;
// The longest a bot may take to see what the watcher does (s): --reaction, and a recording's "reaction".
inline constexpr double kLongestReaction = 5.0;

// Races --balance plays at once, each on a thread of its own.
inline constexpr int32_t kMostJobs = 1024;

}  // namespace app
