// Sound parameter files. Whatever the bytes: loading either fails with its line naming the file, or gives
// parameters within the bounds the loader promises; short ones render to as many samples as they last.

#include <cstdint>

#include "engine/audio/sound_parameters.h"
#include "engine/audio/synthesizer.h"
#include "fuzz/fuzz_support.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder().Assets() / "audio" / "fuzz.json";
    fuzz::WriteInput(file, data, size);
    std::string problem;
    const std::optional<engine::SoundParameters> parameters = engine::LoadSoundParameters(file, &problem);
    if (!parameters) {
        fuzz::Require(problem.rfind("Sound parameters " + file.string() + ": ", 0) == 0,
                      "a refusal names the file");
        return 0;
    }
    fuzz::Require(!parameters->voices.empty() && parameters->voices.size() <= 8, "one to eight voices");
    float seconds = 0.0f;
    int32_t notes = 0;
    for (const engine::SoundVoice& voice : parameters->voices) {
        fuzz::Require(voice.Seconds() > 0.0f && voice.Seconds() <= engine::kMaxSoundSeconds, "a bounded envelope");
        fuzz::Require(voice.volume >= 0.0f && voice.volume <= 1.0f, "a volume from 0 to 1");
        seconds = std::max(seconds, voice.Seconds());
        notes += static_cast<int32_t>(voice.notes.size());
    }
    // Rendering long sounds would only slow the search; the shipped-sound test renders those.
    if (!parameters->isPattern && seconds < 0.5f) {
        const std::vector<int16_t> samples = engine::RenderSound(*parameters);
        const auto expected = static_cast<size_t>(seconds * engine::kSoundSampleRate);
        fuzz::Require(samples.size() + 4 >= expected && samples.size() <= expected + 4, "an effect lasts its envelope");
    } else if (parameters->isPattern && notes <= 16 && seconds * static_cast<float>(notes) < 2.0f) {
        fuzz::Require(!engine::RenderSound(*parameters).empty(), "a pattern renders");
    }
    return 0;
}
