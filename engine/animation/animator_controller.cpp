/*
 * Turns an animation controller's JSON document into a checked, read-only AnimatorController, then
 * answers pose and length queries on it. Loading runs from file text to JSON to a reader that
 * fills a fresh controller section by section and throws at the first problem; the throw is caught
 * in Parse and becomes one error line and a null result. Names are resolved to indices and clip
 * pointers while reading, so sampling does no lookups by name. The queries keep no playback state:
 * time, parameter values and rest rotations come from the caller, in the controller's own
 * parameter and bone order.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/animation/detail/animation_hash.h"
#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/json_numbers.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Thrown by Fail and caught in Parse, which puts the source name in front of `problem`; the text
// itself therefore names only the place inside the document.
struct ReadError {
    std::string problem;
};

// Being noreturn, it lets callers go on to use the value they just tested without an else branch.
[[noreturn]] void Fail(std::string problem) {
    throw ReadError{std::move(problem)};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Every number of a controller ends up a float; one that no float holds is refused with its path.
float ReadFloat(const json& value, const std::string& path) {
    std::string problem;
    const std::optional<float> number = ReadJsonFloat(value, path, &problem);
    if (!number)
        Fail(problem);
    return *number;
}

float ReadNumber(const json& record, const char* key, const std::string& where) {
    const auto found = record.find(key);
    if (found == record.end())
        Fail(where + ": missing \"" + key + "\"");
    return ReadFloat(*found, where + ": \"" + key + "\"");
}

// The fallback covers only an absent key. A key that is present goes through the full check, so a
// bad value is refused instead of being replaced by the fallback.
float ReadOptionalNumber(const json& record, const char* key, float fallback, const std::string& where) {
    return record.contains(key) ? ReadNumber(record, key, where) : fallback;
}

std::string ReadName(const json& record, const char* key, const std::string& where) {
    const auto found = record.find(key);
    if (found == record.end())
        Fail(where + ": missing \"" + key + "\"");
    // The type test comes first because get<std::string>() throws a json exception on anything
    // else, and the message would then lack the path in `where`.
    if (!found->is_string() || found->get<std::string>().empty()) {
        Fail(where + ": \"" + key + "\" must be a non-empty text");
    }
    return found->get<std::string>();
}

// Returns a reference, either into `document` or to one shared empty array. That array is static
// so the reference stays valid after the call, and an absent optional list then loops zero times
// like an empty one.
const json& ReadList(const json& document, const char* key, bool isRequired) {
    static const json empty = json::array();
    const auto found = document.find(key);
    if (found == document.end()) {
        if (isRequired)
            Fail("missing \"" + std::string(key) + "\" list");
        return empty;
    }
    if (!found->is_array())
        Fail("\"" + std::string(key) + "\" must be a list");
    return *found;
}

}  // namespace

// Builds a controller from a document, throwing ReadError at the first problem.
class ControllerReader {
public:
    explicit ControllerReader(AnimatorController& target) : target(target) {}

    // The order matters: states look up clips by name and blends look up parameters by name, so
    // both lists must be complete before ReadStates runs. The default state is resolved last, once
    // every state has its index. Without a "defaultState" key, target.defaultState keeps the value
    // it was constructed with.
    void Read(const json& document) {
        if (!document.is_object())
            Fail("expected an object with \"clips\" and \"states\"");
        ReadParameters(ReadList(document, "parameters", false));
        ReadClips(ReadList(document, "clips", true));
        ReadStates(ReadList(document, "states", true));
        if (document.contains("defaultState")) {
            const std::string name = ReadName(document, "defaultState", "defaultState");
            const int32_t index = target.FindState(name);
            if (index < 0)
                Fail("defaultState " + Quoted(name) + " is not a state");
            target.defaultState = static_cast<size_t>(index);
        }
    }

private:
    void ReadParameters(const json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const json& record = list[i];
            std::string where = "parameter " + std::to_string(i);
            if (!record.is_object())
                Fail(where + ": expected an object");
            AnimatorParameter parameter;
            // The name joins `where` only after it has been read: errors before this point can
            // give just the index, later ones read like: parameter 0 ("speed").
            parameter.name = ReadName(record, "name", where);
            where += " (" + Quoted(parameter.name) + ")";
            // Names must be unique because blends find their parameter by name. The position in
            // this list becomes the index that Weigh uses into the caller's parameter values, so
            // the order must be kept.
            if (target.FindParameter(parameter.name) >= 0)
                Fail(where + ": a parameter of that name already exists");
            parameter.defaultValue = ReadOptionalNumber(record, "default", 0.0f, where);
            target.parameters.push_back(std::move(parameter));
        }
    }

    // Gives the bone's index, adding the bone on first sight, so all clips share one numbering. If
    // the first clip has keys for hip and knee they become 0 and 1; a second clip with foot and
    // knee adds foot as 2 and reuses 1 for knee.
    size_t BoneIndex(const std::string& bone) {
        for (size_t i = 0; i < target.bones.size(); ++i) {
            if (target.bones[i] == bone)
                return i;
        }
        target.bones.push_back(bone);
        return target.bones.size() - 1;
    }

    void ReadClips(const json& list) {
        if (list.empty())
            Fail("\"clips\" is empty; a controller needs at least one clip");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& record = list[i];
            std::string where = "clip " + std::to_string(i);
            if (!record.is_object())
                Fail(where + ": expected an object");
            const std::string name = ReadName(record, "name", where);
            where += " (" + Quoted(name) + ")";
            const float length = ReadNumber(record, "length", where);
            // Positive clip lengths also keep every blended length positive, since StateLength
            // mixes two of them with a factor from 0 to 1.
            if (length <= 0.0f)
                Fail(where + ": \"length\" must be a positive number of seconds");
            bool isLooping = false;
            // The contains test must come first: operator[] on a const json object requires the
            // key to exist.
            if (record.contains("loop")) {
                if (!record["loop"].is_boolean())
                    Fail(where + ": \"loop\" must be true or false");
                isLooping = record["loop"].get<bool>();
            }
            auto clip = std::make_unique<AnimationClip>(name, length, isLooping);
            if (record.contains("bones")) {
                const json& boneMap = record["bones"];
                if (!boneMap.is_object())
                    Fail(where + ": \"bones\" must map bone names to key lists");
                for (const auto& [bone, keys] : boneMap.items()) {
                    if (bone.empty())
                        Fail(where + ": a bone name is empty");
                    // A clip gets keys only for the bones it names, while later clips may still
                    // add bones. SamplePose nevertheless asks each clip for every bone of the
                    // controller and passes the rest rotation along.
                    clip->SetKeys(BoneIndex(bone), ReadKeys(keys, length, where + ", bone " + Quoted(bone)));
                }
            }
            // `clips` owns the clip and `clipList` keeps a plain pointer to it in document order.
            // The pointer is taken before the move empties `clip`, and it stays valid because
            // moving a unique_ptr does not move the object.
            target.clipList.push_back(clip.get());
            target.clips.push_back(std::move(clip));
        }
    }

    // Returns at least one key, with times from 0 to `length` inclusive and strictly rising. For a
    // 1 s clip, times 0, 0.5, 1 pass, while 0, 0.5, 0.5 fail at key 2. The first key need not be
    // at 0.
    static std::vector<RotationKey> ReadKeys(const json& list, float length, const std::string& where) {
        if (!list.is_array() || list.empty())
            Fail(where + ": expected a non-empty list of keys");
        std::vector<RotationKey> keys;
        for (size_t k = 0; k < list.size(); ++k) {
            const json& record = list[k];
            const std::string at = where + ", key " + std::to_string(k);
            if (!record.is_object())
                Fail(at + ": expected an object with \"time\" and \"rotation\"");
            RotationKey key;
            key.time = ReadNumber(record, "time", at);
            if (key.time < 0.0f || key.time > length)
                Fail(at + ": \"time\" must lie within the clip's length");
            if (!keys.empty() && key.time <= keys.back().time)
                Fail(at + ": key times must rise strictly");
            const auto rotation = record.find("rotation");
            // The tests rely on short-circuiting: the size is known to be 3 before any element is
            // indexed.
            if (rotation == record.end() || !rotation->is_array() || rotation->size() != 3 ||
                !(*rotation)[0].is_number() || !(*rotation)[1].is_number() || !(*rotation)[2].is_number()) {
                Fail(at + ": \"rotation\" must be three numbers (degrees)");
            }
            glm::vec3 degrees;
            for (glm::length_t axis = 0; axis < 3; ++axis) {
                degrees[axis] = ReadFloat((*rotation)[static_cast<size_t>(axis)],
                                          at + ": \"rotation\"[" + std::to_string(axis) + "]");
            }
            // The angles are converted once here, so sampling and blending work on quaternions
            // only.
            key.rotation = QuaternionFromEuler(degrees);
            keys.push_back(key);
        }
        return keys;
    }

    // The returned pointer belongs to the controller being built, so states and motions may hold
    // it for as long as that controller lives.
    const AnimationClip* ClipNamed(const json& record, const char* key, const std::string& where) {
        const std::string name = ReadName(record, key, where);
        const AnimationClip* clip = target.FindClip(name);
        if (clip == nullptr)
            Fail(where + ": no clip named " + Quoted(name));
        return clip;
    }

    void ReadStates(const json& list) {
        if (list.empty())
            Fail("\"states\" is empty; a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& record = list[i];
            std::string where = "state " + std::to_string(i);
            if (!record.is_object())
                Fail(where + ": expected an object");
            AnimatorState state;
            state.name = ReadName(record, "name", where);
            where += " (" + Quoted(state.name) + ")";
            // The id allows lookup without the name. Different names can hash to the same value,
            // and FindState by id would then only ever reach the first, so a collision refuses the
            // document. The name is compared first because equal names also have equal ids and
            // deserve the clearer message.
            state.id = AnimationStateHash(state.name);
            for (const AnimatorState& other : target.states) {
                if (other.name == state.name)
                    Fail(where + ": a state of that name already exists");
                if (other.id == state.id)
                    Fail(where + ": its identifier collides with state " + Quoted(other.name));
            }
            // A missing speed means 1; 0 is accepted, negative speeds are not.
            state.speed = ReadOptionalNumber(record, "speed", 1.0f, where);
            if (state.speed < 0.0f)
                Fail(where + ": \"speed\" must not be negative");
            const bool hasClip = record.contains("clip");
            const bool hasBlend = record.contains("blend");
            // The two flags are equal when both keys are present or both are missing, so one
            // comparison refuses both cases.
            if (hasClip == hasBlend)
                Fail(where + ": give either \"clip\" or \"blend\"");
            if (hasClip) {
                state.clip = ClipNamed(record, "clip", where);
            } else {
                ReadBlend(record["blend"], state, where);
            }
            target.states.push_back(std::move(state));
        }
    }

    // Fills in the parameter index and the motions that Weigh depends on: a valid index, at least
    // one motion, and thresholds in strictly rising order.
    void ReadBlend(const json& blend, AnimatorState& state, const std::string& where) {
        if (!blend.is_object())
            Fail(where + ": \"blend\" must be an object with \"parameter\" and \"motions\"");
        const std::string parameter = ReadName(blend, "parameter", where);
        state.blendParameter = target.FindParameter(parameter);
        if (state.blendParameter < 0)
            Fail(where + ": no parameter named " + Quoted(parameter));
        const auto motions = blend.find("motions");
        if (motions == blend.end() || !motions->is_array() || motions->empty()) {
            Fail(where + ": \"motions\" must be a non-empty list");
        }
        for (size_t m = 0; m < motions->size(); ++m) {
            const json& record = (*motions)[m];
            const std::string at = where + ", motion " + std::to_string(m);
            if (!record.is_object())
                Fail(at + ": expected an object with \"clip\" and \"threshold\"");
            BlendMotion motion;
            motion.clip = ClipNamed(record, "clip", at);
            motion.threshold = ReadNumber(record, "threshold", at);
            // Equal thresholds would make Weigh divide by zero between them: 0, 2, 5 passes, 0, 2,
            // 2 is refused at motion 2.
            if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold) {
                Fail(at + ": thresholds must rise strictly");
            }
            state.motions.push_back(motion);
        }
    }

    AnimatorController& target;
};

namespace {

// Logs the line, or hands it to the caller who asked for it.
void Report(std::string line, std::string* problem) {
    if (problem != nullptr) {
        *problem = std::move(line);
    } else {
        Log::Error(line);
    }
}

}  // namespace

// Null means failure at any of the three stages: reading the file, parsing the JSON, or building
// the controller. Each failure is reported once, starting with the file's path.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                                   std::string* problem) {
    std::string reason;
    const std::optional<std::string> text = ReadRegularFile(file, FileKind::AnimationController, &reason);
    if (!text) {
        Report(file.string() + ": " + reason, problem);
        return nullptr;
    }
    const std::optional<json> document = ParseJson(*text, &reason);
    if (!document) {
        Report(file.string() + ": " + reason, problem);
        return nullptr;
    }
    return Parse(*document, file.string(), problem);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& document,
                                                                    const std::string& sourceName,
                                                                    std::string* problem) {
    auto controller = std::make_shared<AnimatorController>();
    controller->source = sourceName;
    try {
        // The reader fills the controller in place and may throw half way. The partly filled
        // object is then dropped with the local pointer, so a caller gets either a complete
        // controller or null.
        ControllerReader(*controller).Read(document);
    } catch (const ReadError& error) {
        Report(sourceName + ": " + error.problem, problem);
        return nullptr;
    } catch (const json::exception& error) {
        // Type checks above should catch every shape problem; this is the last line of defence.
        Report(sourceName + ": unreadable animation controller (" + std::string(error.what()) + ")", problem);
        return nullptr;
    }
    return controller;
}

// Gives the state's index, or -1 when there is none; callers must test for that before converting
// to size_t, as Read does for the default state.
int32_t AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// At most one state can match, because ReadStates refuses colliding ids.
int32_t AnimatorController::FindState(int32_t id) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip* clip : clipList) {
        if (clip->Name() == name)
            return clip;
    }
    return nullptr;
}

// Picks the two neighbouring motions around the parameter's value and the weight of the upper one.
// With thresholds 0, 2, 6 and value 3, the loop stops at upper = 2 and the result is {1, 2, 0.25},
// from (3 - 2) / (6 - 2). Valid only for a blend state, with `parameterValues` long enough to hold
// its parameter.
AnimatorController::BlendPair AnimatorController::Weigh(const AnimatorState& state,
                                                        const std::vector<float>& parameterValues) {
    const auto& motions = state.motions;
    const float value = parameterValues[static_cast<size_t>(state.blendParameter)];
    // Written as a negated "greater" so that NaN lands here too and plays the first motion; with
    // "<=" it would fall through and produce a NaN factor.
    if (motions.size() == 1 || !(value > motions.front().threshold))
        return {0, 0, 0.0f};
    // Values at or beyond the last threshold are clamped to the last motion. This also guarantees
    // that the loop below ends, since the last threshold is now known to be greater than the
    // value.
    if (value >= motions.back().threshold)
        return {motions.size() - 1, motions.size() - 1, 0.0f};
    size_t upper = 1;
    // A value exactly on an inner threshold stops with `upper` on that motion and a factor of 1:
    // value 2 with thresholds 0, 2, 6 gives {0, 1, 1}.
    while (motions[upper].threshold < value)
        ++upper;
    // In double: thresholds far apart (-3e38 and 3e38) would overflow the float difference into inf / inf.
    const double low = motions[upper - 1].threshold;
    const double high = motions[upper].threshold;
    return {upper - 1, upper, static_cast<float>((value - low) / (high - low))};
}

// For a blend, the length follows the parameter: clips of 1 s and 2 s at factor 0.25 give 1.25 s.
// When Weigh clamps, both indices are equal and the result is that clip's own length. The state's
// speed is not applied here.
float AnimatorController::StateLength(const AnimatorState& state,
                                      const std::vector<float>& parameterValues) const {
    if (!state.IsBlend())
        return state.clip->Length();
    const BlendPair pair = Weigh(state, parameterValues);
    const float lower = state.motions[pair.lower].clip->Length();
    const float upper = state.motions[pair.upper].clip->Length();
    return lower + (upper - lower) * pair.factor;
}

// Overwrites `pose` with one rotation per bone of the controller. `rest` must hold at least as
// many entries in the same order, since it is indexed without a check.
void AnimatorController::SamplePose(const AnimatorState& state, float normalizedTime,
                                    const std::vector<float>& parameterValues,
                                    const std::vector<glm::quat>& rest, std::vector<glm::quat>& pose) const {
    pose.resize(bones.size());
    if (!state.IsBlend()) {
        // ClipTime receives seconds that may run past the clip's end: 1.5 passes of a 2 s clip
        // arrive as 3 s.
        const float time = state.clip->ClipTime(normalizedTime * state.clip->Length());
        for (size_t b = 0; b < bones.size(); ++b)
            pose[b] = state.clip->Sample(b, time, rest[b]);
        return;
    }
    // The blended clips run in step: each is sampled at the same fraction of its own length.
    const BlendPair pair = Weigh(state, parameterValues);
    const AnimationClip& lower = *state.motions[pair.lower].clip;
    const AnimationClip& upper = *state.motions[pair.upper].clip;
    // At normalized time 0.5, a 1 s clip is sampled at 0.5 s and a 2 s clip at 1 s, so matching
    // phases of the two motions are mixed.
    const float lowerTime = lower.ClipTime(normalizedTime * lower.Length());
    const float upperTime = upper.ClipTime(normalizedTime * upper.Length());
    for (size_t b = 0; b < bones.size(); ++b) {
        const glm::quat a = lower.Sample(b, lowerTime, rest[b]);
        // A factor of 0, as in the clamped cases, skips the second sample and the slerp and keeps
        // the lower clip's rotation unchanged.
        pose[b] = pair.factor > 0.0f ? glm::slerp(a, upper.Sample(b, upperTime, rest[b]), pair.factor) : a;
    }
}

}  // namespace engine
