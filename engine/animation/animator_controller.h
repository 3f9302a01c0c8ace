#pragma once
// A controller asset: float parameters, clips, and states that play one clip or a 1D blend of clips over a
// parameter. Read once from JSON and shared, unchanged, by every Animator that runs it.
//
//   { "parameters": [ { "name": "LookValue", "default": 0 } ],
//     "clips": [ { "name": "Run", "length": 0.6, "loop": true,
//                  "bones": { "LegL": [ { "time": 0, "rotation": [-35, 0, 0] }, ... ] } } ],
//     "states": [ { "name": "Running", "clip": "Run", "speed": 1 },
//                 { "name": "LookAround", "blend": { "parameter": "LookValue",
//                   "motions": [ { "clip": "LookLeft", "threshold": -1 }, ... ] } } ],
//     "defaultState": "Idle" }
//
// Rotations are the bone's local Euler angles in degrees (engine convention). A state names its clip by
// the first clip of that name. State identifiers are AnimationStateHash of the name. "defaultState" is
// optional (the first state); "loop" (false), "speed" (1) and "bones" (none) are optional too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.0f;
};

// One clip of a blend, placed at a parameter value.
struct BlendMotion {
    const AnimationClip* clip = nullptr;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int32_t id = 0;
    // Playback rate; 2 plays the clip in half its length.
    float speed = 1.0f;
    // Single-clip state.
    const AnimationClip* clip = nullptr;
    // Blend state: parameter index and motions in strictly ascending threshold order.
    int32_t blendParameter = -1;
    std::vector<BlendMotion> motions;

    bool IsBlend() const { return !motions.empty(); }
};

class AnimatorController {
public:
    // Reads and checks a file; null after one error line naming the file and the problem. With `problem`
    // given, that line goes there instead of the log (for a caller that refuses its own file with it).
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file,
                                                          std::string* problem = nullptr);
    // The same for a parsed document; `sourceName` names it in the error line.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& document,
                                                           const std::string& sourceName,
                                                           std::string* problem = nullptr);

    // The file (or source name) the asset was read from.
    const std::string& Source() const { return source; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    // In the asset's order, duplicates of a name included.
    const std::vector<const AnimationClip*>& Clips() const { return clipList; }
    const std::vector<AnimatorState>& States() const { return states; }
    // Every bone some clip keys, in order of first appearance.
    const std::vector<std::string>& Bones() const { return bones; }
    size_t DefaultStateIndex() const { return defaultState; }

    // Indices, or -1 when missing. Names compare exactly.
    int32_t FindState(std::string_view name) const;
    int32_t FindState(int32_t id) const;
    int32_t FindParameter(std::string_view name) const;
    // First clip of that name, or null.
    const AnimationClip* FindClip(std::string_view name) const;

    // Length of one pass of the state at the given parameter values (s): a blend weighs its clips' lengths.
    float StateLength(const AnimatorState& state, const std::vector<float>& parameterValues) const;
    // The state's pose at normalized time `normalizedTime`, one rotation per bone; unkeyed bones take `rest`.
    void SamplePose(const AnimatorState& state, float normalizedTime,
                    const std::vector<float>& parameterValues, const std::vector<glm::quat>& rest,
                    std::vector<glm::quat>& pose) const;

private:
    struct BlendPair {
        size_t lower = 0;
        size_t upper = 0;
        float factor = 0.0f;  // weight of `upper`
    };
    static BlendPair Weigh(const AnimatorState& state, const std::vector<float>& parameterValues);

    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<const AnimationClip*> clipList;
    std::vector<AnimatorState> states;
    std::vector<std::string> bones;
    size_t defaultState = 0;

    friend class ControllerReader;
};

}  // namespace engine
