// stonesprint-synth [--check] <folder or file.json>...: renders each sound parameter file to the WAV file
// beside it (chip.json to chip.wav), written atomically. With --check nothing is written, and each WAV that
// differs from what its parameters render is named. Exit 1 when a file is refused or, with --check, differs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_parameters.h"
#include "engine/audio/synthesizer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/atomic_file.h"
#include "engine/core/bounded_file.h"

namespace {

// A path that is not a folder, even one that does not exist, is returned as the single entry, so
// that loading it reports the problem.
std::vector<std::filesystem::path> ParameterFiles(const std::filesystem::path& where) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(where, error)) {
        files.push_back(where);
        return files;
    }
    // Subfolders are not searched, and the extension must match in case: chip.JSON is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

bool RenderOne(const std::filesystem::path& file, bool isCheck) {
    std::string problem;
    const std::optional<engine::SoundParameters> parameters = engine::LoadSoundParameters(file, &problem);
    if (!parameters) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return false;
    }
    const std::string wav = engine::EncodeWav(engine::RenderSound(*parameters), engine::kSoundSampleRate);
    std::filesystem::path target = file;
    target.replace_extension(".wav");
    if (isCheck) {
        // The comparison covers the whole file, header included, so a change in the encoding shows
        // up as well as one in the sound.
        const std::optional<std::string> shipped =
            engine::ReadRegularFile(target, engine::FileKind::Resource, &problem);
        // A WAV that cannot be read counts as differing, and testing it first keeps the empty
        // optional from being dereferenced.
        if (!shipped || *shipped != wav) {
            std::fprintf(stderr, "%s differs from what %s renders\n", target.string().c_str(),
                         file.filename().string().c_str());
            return false;
        }
        return true;
    }
    if (!engine::WriteFileAtomically(target, wav, &problem)) {
        std::fprintf(stderr, "%s: %s\n", target.string().c_str(), problem.c_str());
        return false;
    }
    // The length is worked out from the byte count, less a 44-byte header and at two bytes a
    // sample: 88,244 bytes at 44,100 samples per second would print 1.00 s. It holds for 16-bit
    // mono.
    std::printf("%s (%.2f s)\n", target.string().c_str(),
                static_cast<double>(wav.size() - 44) / 2.0 / engine::kSoundSampleRate);
    return true;
}

}  // namespace

// All arguments are read before anything is rendered, so --check applies to every input wherever
// it stands. Status 2 marks a call without inputs, apart from the 1 of a failed file.
int main(int argc, char** argv) {
    bool isCheck = false;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check") {
            isCheck = true;
        } else {
            inputs.emplace_back(argument);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: stonesprint-synth [--check] <folder or file.json>...\n");
        return 2;
    }
    bool isFine = true;
    for (const std::filesystem::path& input : inputs) {
        // RenderOne stands left of the && so that it still runs after an earlier failure; swapped,
        // the first bad file would stop the rest from being handled.
        for (const std::filesystem::path& file : ParameterFiles(input))
            isFine = RenderOne(file, isCheck) && isFine;
    }
    return isFine ? 0 : 1;
}
