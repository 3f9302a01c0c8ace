// Level files as the level validator meets them, beside the shipped main scene and levels, before anyone
// plays them. Whatever the bytes: the check ends (no throw, no overflow on deep trees), and every problem
// is one line of printable text that names the file.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/level_validator.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<true>();
}

bool IsOneLineOfText(const std::string& line) {
    for (const char byte : line) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7f)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<true>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(Folder().Assets() / "levels" / "fuzz.json", data, size);
    const std::vector<std::string> lines = tools::ValidateLevels(Folder().Assets());
    for (const std::string& line : lines) {
        fuzz::Require(line.rfind("levels/fuzz.json: ", 0) == 0, "every problem names the level file");
        fuzz::Require(IsOneLineOfText(line), "every problem is one line of printable text");
    }
    // The same bytes give the same verdict: nothing the check does depends on an earlier file.
    fuzz::Require(tools::ValidateLevels(Folder().Assets()) == lines, "the check is repeatable");
    return 0;
}
