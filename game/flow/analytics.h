#pragma once
// The one way the game talks to the publisher's analytics SDK: each call makes exactly one SDK call.
// Without platform services in the runtime (a bare test scene) nothing is sent.

#include <cstdint>
#include <string>

namespace game {

class Analytics {
public:
    // `level` is the level number the player sees, as decimal text.
    static void SendLevelStart(const std::string& level);
    static void SendLevelComplete(const std::string& level, int32_t score = 0, bool levelComplete = true);
    // The float score is passed on unchanged. It has no default, or a call with the level alone would
    // match both forms.
    static void SendLevelComplete(const std::string& level, float score, bool levelComplete = true);
};

}  // namespace game
