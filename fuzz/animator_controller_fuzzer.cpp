// Animation controller files. Whatever the bytes: loading either fails with its error line, or every state
// can be measured and posed at any moment (a NaN, negative or endless time included) into a finite pose.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "fuzz/fuzz_support.h"

namespace {

// The folder is a static inside TargetFolder, so every input of this process shares one folder,
// which starts with an empty assets directory.
const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

// One NaN or infinite component is enough to fail the whole rotation.
bool IsFinite(const glm::quat& rotation) {
    return std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder().Assets() / "animation" / "fuzz.json";
    // Each input overwrites the same file; WriteInput truncates it, so no tail of a longer earlier
    // input is left behind.
    fuzz::WriteInput(file, data, size);
    const auto controller = engine::AnimatorController::Load(file);
    if (!controller)
        return 0;

    std::vector<float> parameters;
    for (const engine::AnimatorParameter& parameter : controller->Parameters())
        parameters.push_back(parameter.defaultValue);
    // glm's constructor takes w first, so this is the identity rotation, once per bone.
    const std::vector<glm::quat> rest(controller->Bones().size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Kept outside both loops, so each sample is handed whatever the previous state or time left
    // in it.
    std::vector<glm::quat> pose;
    // For a state one second long these fall at its start, inside it, on its end, past its second
    // end and before its start; the last three are the extremes.
    const float times[] = {0.0f,
                           0.37f,
                           1.0f,
                           2.5f,
                           -1.25f,
                           1e9f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const engine::AnimatorState& state : controller->States()) {
        const float length = controller->StateLength(state, parameters);
        // Both halves are needed: infinity passes the comparison with zero, and a length of 0
        // passes isfinite.
        fuzz::Require(std::isfinite(length) && length > 0.0f, "a state lasts a positive, finite time");
        for (float time : times) {
            controller->SamplePose(state, time, parameters, rest, pose);
            // Checked before the rotations, because an empty pose would pass the loop below
            // without a single test.
            fuzz::Require(pose.size() == rest.size(), "a pose has one rotation per bone");
            for (const glm::quat& rotation : pose)
                fuzz::Require(IsFinite(rotation), "a pose is finite");
        }
    }
    return 0;
}
