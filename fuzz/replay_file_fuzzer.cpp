// The replay loader (--replay). Whatever the bytes: the file is refused with one reason or read; and a
// replay it reads keeps every promise the player relies on: deltas and positions are numbers a frame can
// use, and written out again line by line it reads back as the same run.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/replay_file.h"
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
    const std::filesystem::path file = Folder().Root() / "input.jsonl";
    fuzz::WriteInput(file, data, size);
    std::string problem;
    const std::optional<app::Replay> replay = app::LoadReplay(file, problem);
    if (!replay) {
        fuzz::Require(!problem.empty(), "a refused replay says why");
        fuzz::Require(problem.find('\n') == std::string::npos, "the reason is one line");
        return 0;
    }
    fuzz::Require(!replay->frames.empty(), "a replay has frames");
    for (const app::ReplayFrame& frame : replay->frames) {
        fuzz::Require(std::isfinite(frame.deltaSeconds) && frame.deltaSeconds >= 0.0 &&
                          frame.deltaSeconds <= app::kLongestReplayDelta,
                      "a delta is a usable number of seconds");
        for (const app::ReplayEvent& event : frame.events) {
            fuzz::Require(std::isfinite(event.position.x) && std::isfinite(event.position.y),
                          "a position is finite");
            fuzz::Require(event.pointerId >= 0 && event.pointerId < app::kMostPointers,
                          "a pointer id is in range");
        }
    }
    const std::string written = app::ReplayText(*replay);
    std::string again;
    const std::optional<app::Replay> reread = app::ParseReplay(written, again);
    fuzz::Require(reread.has_value(), "a replay written out again reads back");
    fuzz::Require(reread->header == replay->header && reread->frames == replay->frames,
                  "a replay written out again is the same run");
    return 0;
}
