/*
 * Plays one controller's states over time and writes the resulting rotations to the bones below
 * its object. Play, CrossFade and the parameter calls go through Controller(), which loads the
 * asset when the path has changed, and then alter the playhead, the fade or the parameter values.
 * Evaluate moves time on, ends a finished fade and writes out the pose that ComputePose samples
 * and blends. Playheads, parameter values and the bone list are tied by index to the loaded asset,
 * so a new controller resets the first two and the next pose binds the bones again.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/asset_path.h"
#include "engine/core/asset_path_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Frame deltas summed in float can fall a hair short of the fade's length: sixty frames of 1/60 s sum to
// 0.9999997, 3e-7 short of a 1 s fade, which would then take a 61st frame. The shortfall grows with the
// number of frames; 1e-5 covers every fade of a whole number of frames up to 8 s at 30 to 60 fps and up
// to 6 s at 120 fps, and is far below any frame.
constexpr float kTimeTolerance = 1e-5f;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Depth first, in child order, with a stack of its own: a rig may hang under a deep hierarchy.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    // Pushed in reverse, so the first child is on top and comes out first; the root's own name is
    // not compared.
    std::vector<Transform*> pending(root.Children().rbegin(), root.Children().rend());
    while (!pending.empty()) {
        Transform* next = pending.back();
        pending.pop_back();
        if (next->GetGameObject().Name() == name)
            return next;
        const std::vector<Transform*>& children = next->Children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

}  // namespace

void Animator::OnCreate() {
    if (AnimationSystem* system = GetRuntime().GetSystem<AnimationSystem>()) {
        system->Register(*this);
    } else {
        Log::Error(Owner() + ": the runtime has no AnimationSystem, so the rig is never posed " +
                   "(add one with AddSystem<AnimationSystem>())");
    }
    LoadIfChanged();
}

std::string Animator::Owner() const {
    return "Animator on '" + GetGameObject().Path() + "'";
}

bool Animator::SetController(std::string path) {
    controller = std::move(path);
    return HasController();
}

void Animator::Reflect(FieldVisitor& visitor) {
    const std::string before = controller;
    visitor.Field("controller", controller);
    // A level whose animator names a controller that cannot be used would load and stand still; loading
    // it now lets the scene file be refused with the reason in its line.
    if (controller == before || controller.empty())
        return;
    std::string problem;
    LoadIfChanged(&problem);
    if (!problem.empty())
        visitor.RefuseField("controller", problem);
}

// Const because the queries call it too. It compares only the path text: setting the same path
// again keeps the state being played, while a new path starts from the controller's defaults.
void Animator::LoadIfChanged(std::string* problem) const {
    if (didTryLoad && loadedPath == controller)
        return;
    // Noted before the attempt, so a path that fails is not tried again on every call, only after
    // the field changes.
    didTryLoad = true;
    loadedPath = controller;
    asset.reset();
    parameterValues.clear();
    current = {};
    transition = {};
    if (controller.empty())
        return;
    Runtime& runtime = GetRuntime();
    // The field comes from scene and level files: it may only name a file inside the assets folder.
    AssetPathProblem pathProblem = AssetPathProblem::None;
    const std::optional<std::filesystem::path> file =
        runtime.AssetPaths().Resolve(runtime.Options().assetsDirectory, controller, &pathProblem);
    if (!file) {
        const std::string refusal =
            "controller " + Quoted(controller) + " " + std::string(DescribeAssetPathProblem(pathProblem));
        if (problem != nullptr) {
            *problem = refusal;
        } else {
            Log::Error(Owner() + ": " + refusal + "; refused");
        }
        return;
    }
    std::string why;
    // A null reason leaves the logging to the loader; the animation system then logs a failing
    // file at most once, on its first load.
    std::string* const reason = problem != nullptr ? &why : nullptr;
    if (AnimationSystem* system = runtime.GetSystem<AnimationSystem>()) {
        asset = system->LoadController(*file, reason);
    } else {
        asset = AnimatorController::Load(*file, reason);
    }
    if (!asset) {
        if (problem != nullptr)
            *problem = "controller " + Quoted(controller) + " cannot be loaded (" + why + ")";
        return;
    }
    // Kept in the order of Parameters(), so the index from FindParameter also finds the value in
    // SetFloat and GetFloat.
    for (const AnimatorParameter& parameter : asset->Parameters())
        parameterValues.push_back(parameter.defaultValue);
    current.state = static_cast<int32_t>(asset->DefaultStateIndex());
}

const AnimatorController* Animator::Controller() const {
    LoadIfChanged();
    return asset.get();
}

const std::vector<const AnimationClip*>& Animator::Clips() const {
    static const std::vector<const AnimationClip*> none;
    const AnimatorController* loaded = Controller();
    return loaded != nullptr ? loaded->Clips() : none;
}

bool Animator::HasState(std::string_view stateName) const {
    const AnimatorController* loaded = Controller();
    return loaded != nullptr && loaded->FindState(stateName) >= 0;
}

bool Animator::HasState(int32_t stateId) const {
    const AnimatorController* loaded = Controller();
    return loaded != nullptr && loaded->FindState(stateId) >= 0;
}

// Gives the state's index, or -1 after logging why; the operation only names the call in the
// message. Play and CrossFade do nothing more on -1, so a misspelled name does not stop the state
// being played.
int32_t Animator::ResolveState(std::string_view stateName, const char* operation) const {
    const AnimatorController* loaded = Controller();
    if (loaded == nullptr) {
        Log::Error(Owner() + ": " + operation + " " + Quoted(stateName) +
                   " ignored: no controller is loaded");
        return -1;
    }
    const int32_t state = loaded->FindState(stateName);
    if (state < 0)
        Log::Error(Owner() + ": no state " + Quoted(stateName) + " in " + loaded->Source());
    return state;
}

int32_t Animator::ResolveState(int32_t stateId, const char* operation) const {
    const AnimatorController* loaded = Controller();
    if (loaded == nullptr) {
        Log::Error(Owner() + ": " + operation + " of state id " + std::to_string(stateId) +
                   " ignored: no controller is loaded");
        return -1;
    }
    const int32_t state = loaded->FindState(stateId);
    if (state < 0)
        Log::Error(Owner() + ": no state with id " + std::to_string(stateId) + " in " + loaded->Source());
    return state;
}

void Animator::Play(std::string_view stateName) {
    const int32_t state = ResolveState(stateName, "Play");
    if (state >= 0)
        PlayIndex(state);
}

void Animator::Play(int32_t stateId) {
    const int32_t state = ResolveState(stateId, "Play");
    if (state >= 0)
        PlayIndex(state);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration) {
    const int32_t state = ResolveState(stateName, "CrossFade");
    if (state >= 0)
        CrossFadeIndex(state, normalizedTransitionDuration);
}

void Animator::CrossFade(int32_t stateId, float normalizedTransitionDuration) {
    const int32_t state = ResolveState(stateId, "CrossFade");
    if (state >= 0)
        CrossFadeIndex(state, normalizedTransitionDuration);
}

void Animator::PlayIndex(int32_t state) {
    current = {state, 0.0f};
    transition = {};
}

// The duration is a fraction of the length of the state being left: 0.25 of a 2 s state fades for
// 0.5 s. Zero, negative, NaN and infinite fractions give 0, which becomes a hard cut.
void Animator::CrossFadeIndex(int32_t state, float normalizedTransitionDuration) {
    bool isFromFrozenPose = false;
    if (transition.isActive) {
        // Interrupted: hold the pose of this moment and fade from it. Worked out beside the pose it may
        // still read, then swapped in; the old one's room serves the next interruption.
        ComputePose(interruptedPose);
        std::swap(frozenPose, interruptedPose);
        // Only after ComputePose, which may still sample the old current state. The state that was
        // fading in is now the one being left, so its length sets the new duration.
        current = transition.target;
        isFromFrozenPose = true;
    }
    const float duration = normalizedTransitionDuration > 0.0f && std::isfinite(normalizedTransitionDuration)
                               ? normalizedTransitionDuration * LengthOf(current)
                               : 0.0f;
    // Negated so that a NaN duration also cuts. A fade that passes has a duration above zero,
    // which TransitionWeight divides by.
    if (!(duration > kTimeTolerance)) {
        PlayIndex(state);
        return;
    }
    transition.isActive = true;
    transition.target = {state, 0.0f};
    transition.elapsed = 0.0f;
    transition.duration = duration;
    transition.isFromFrozenPose = isFromFrozenPose;
}

void Animator::SetFloat(std::string_view name, float value) {
    const AnimatorController* loaded = Controller();
    if (loaded == nullptr) {
        Log::Error(Owner() + ": SetFloat " + Quoted(name) + " ignored: no controller is loaded");
        return;
    }
    const int32_t parameter = loaded->FindParameter(name);
    if (parameter < 0) {
        Log::Error(Owner() + ": no parameter " + Quoted(name) + " in " + loaded->Source());
        return;
    }
    parameterValues[static_cast<size_t>(parameter)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorController* loaded = Controller();
    if (loaded == nullptr) {
        Log::Error(Owner() + ": GetFloat " + Quoted(name) + " gives 0: no controller is loaded");
        return 0.0f;
    }
    const int32_t parameter = loaded->FindParameter(name);
    if (parameter < 0) {
        Log::Error(Owner() + ": no parameter " + Quoted(name) + " in " + loaded->Source());
        return 0.0f;
    }
    return parameterValues[static_cast<size_t>(parameter)];
}

float Animator::LengthOf(const Playhead& playhead) const {
    return asset->StateLength(asset->States()[static_cast<size_t>(playhead.state)], parameterValues);
}

AnimatorStateInfo Animator::Describe(const Playhead& playhead) const {
    AnimatorStateInfo info;
    if (!asset || playhead.state < 0)
        return info;
    const AnimatorState& state = asset->States()[static_cast<size_t>(playhead.state)];
    info.name = state.name;
    info.id = state.id;
    info.normalizedTime = playhead.normalizedTime;
    info.length = LengthOf(playhead);
    info.isValid = true;
    return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    // Loading comes first: after a change of controller the old playhead would index the states of
    // another asset.
    LoadIfChanged();
    return Describe(current);
}

AnimatorStateInfo Animator::NextStateInfo() const {
    LoadIfChanged();
    return transition.isActive ? Describe(transition.target) : AnimatorStateInfo{};
}

float Animator::TransitionWeight() const {
    if (!transition.isActive)
        return 0.0f;
    // Rises in a straight line: 0.1 s into a 0.5 s fade gives 0.2.
    return std::clamp(transition.elapsed / transition.duration, 0.0f, 1.0f);
}

// Normalized time counts passes of the state: 0.5 s at speed 1 in a 2 s state adds 0.25. It is not
// wrapped here, so it goes past 1 when a pass is over.
void Animator::Advance(Playhead& playhead, float deltaTime) const {
    const AnimatorState& state = asset->States()[static_cast<size_t>(playhead.state)];
    playhead.normalizedTime += deltaTime * state.speed / LengthOf(playhead);
}

void Animator::Rebind() {
    // Only the asset is forgotten, which makes the next check bind again. The old bones and rest
    // rotations stay, because BindIfNeeded takes the rest rotation of known bones from them.
    boundAsset = nullptr;
    BindIfNeeded();
}

void Animator::BindIfNeeded() {
    if (!asset || boundAsset == asset.get())
        return;
    boundAsset = asset.get();
    const std::vector<std::string>& names = asset->Bones();
    // One entry per name in Bones(), in the same order. A name with no transform below this object
    // keeps an empty handle and an identity rest rotation, so the indexes of a pose still line up.
    std::vector<Handle<Transform>> found(names.size());
    std::vector<glm::quat> foundRest(names.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (size_t b = 0; b < names.size(); ++b) {
        Transform* bone = FindDescendant(GetTransform(), names[b]);
        if (bone == nullptr)
            continue;
        found[b] = bone;
        foundRest[b] = bone->LocalRotation();
        // A bone seen before keeps the rest pose it had then, not whatever pose it was last given.
        for (size_t old = 0; old < bones.size(); ++old) {
            if (bones[old].Get() == bone)
                foundRest[b] = rest[old];
        }
    }
    // A bone this binding no longer poses (another controller that does not key it, or a bone taken out of
    // the rig) goes back to its rest rotation instead of staying frozen in the pose of the moment.
    for (size_t old = 0; old < bones.size(); ++old) {
        Transform* bone = bones[old].Get();
        if (bone == nullptr)
            continue;
        const bool isStillBound = std::any_of(
            found.begin(), found.end(), [bone](const Handle<Transform>& kept) { return kept.Get() == bone; });
        if (!isStillBound)
            bone->SetLocalRotation(rest[old]);
    }
    // Replaced last, because both searches above read the old lists as pairs of bone and rest
    // rotation.
    bones = std::move(found);
    rest = std::move(foundRest);
}

// Needs a loaded asset and a valid current state. Binding comes first because sampling reads the
// rest rotations it collects.
void Animator::ComputePose(std::vector<glm::quat>& pose) {
    BindIfNeeded();
    const std::vector<AnimatorState>& states = asset->States();
    const AnimatorState& playing = states[static_cast<size_t>(current.state)];
    if (!transition.isActive) {
        asset->SamplePose(playing, current.normalizedTime, parameterValues, rest, pose);
        return;
    }
    const std::vector<glm::quat>* from = &frozenPose;
    if (!transition.isFromFrozenPose) {
        // When the fade did not interrupt another, the state being left is still moving, since
        // Evaluate advances it too, so it is sampled anew for each pose.
        asset->SamplePose(playing, current.normalizedTime, parameterValues, rest, scratchFrom);
        from = &scratchFrom;
    }
    const AnimatorState& target = states[static_cast<size_t>(transition.target.state)];
    asset->SamplePose(target, transition.target.normalizedTime, parameterValues, rest, scratchTo);
    const float weight = TransitionWeight();
    pose.resize(scratchTo.size());
    // Both poses follow the same controller's bone order: loading another controller drops the
    // fade, so a frozen pose never meets a different bone list.
    for (size_t b = 0; b < pose.size(); ++b)
        pose[b] = glm::slerp((*from)[b], scratchTo[b], weight);
}

void Animator::Evaluate(float deltaTime, bool posesBones) {
    LoadIfChanged();
    if (!asset)
        return;
    // A negative, NaN or infinite delta counts as 0, so time stands still for this call instead of
    // spoiling the playheads.
    const float delta = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    Advance(current, delta);
    if (transition.isActive) {
        Advance(transition.target, delta);
        transition.elapsed += delta;
        // The target is taken over with the time it has already run, so it does not restart. With
        // 0.1 s frames a 0.25 s fade reaches 0.1, 0.2 and 0.3 s and ends in the third, whose pose
        // is the target's alone.
        if (transition.elapsed + kTimeTolerance >= transition.duration) {
            current = transition.target;
            transition = {};
        }
    }
    // State times and fades have already moved on by here. Binding is put off as well, since it is
    // ComputePose below that would start it.
    if (!posesBones)
        return;
    ComputePose(scratchPose);
    for (size_t b = 0; b < bones.size(); ++b) {
        // Null for a name that was not found and for a transform gone since binding; both are
        // skipped.
        if (Transform* bone = bones[b].Get())
            bone->SetLocalRotation(scratchPose[b]);
    }
}

}  // namespace engine
