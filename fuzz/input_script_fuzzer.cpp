// The input script loader (--script). Whatever the bytes: the script is refused with exactly one error
// line, which names the file and holds no control byte a terminal would act on, or it is read; and a
// script it reads keeps every promise the window relies on: frames from 1 in order, positions a window
// event holds, and written out again it reads back as the same actions in the same order.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/windowed_script.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"

namespace {

const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

const char* KeyName(app::ScriptKey key) {
    switch (key) {
        case app::ScriptKey::Space:
            return "space";
        case app::ScriptKey::Up:
            return "up";
        case app::ScriptKey::Escape:
            return "escape";
        case app::ScriptKey::F1:
            return "f1";
        case app::ScriptKey::F5:
            return "f5";
    }
    return "none";
}

std::string ScriptText(const std::vector<app::ScriptAction>& actions) {
    std::string text;
    for (const app::ScriptAction& action : actions) {
        text += std::to_string(action.frame);
        const std::string at = " " + Number(action.position.x) + " " + Number(action.position.y);
        switch (action.kind) {
            case app::ScriptActionKind::Down:
                text += " down" + at;
                break;
            case app::ScriptActionKind::Drag:
                text += " drag" + at;
                break;
            case app::ScriptActionKind::Tap:
                text += " tap" + at;
                break;
            case app::ScriptActionKind::Up:
                text += action.hasPosition ? " up" + at : std::string(" up");
                break;
            case app::ScriptActionKind::KeyDown:
            case app::ScriptActionKind::KeyUp:
                text += std::string(" key ") + KeyName(action.key) +
                        (action.kind == app::ScriptActionKind::KeyDown ? " down" : " up");
                break;
        }
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder().Root() / "input.txt";
    fuzz::WriteInput(file, data, size);
    engine::LogCapture log;
    const auto actions = app::LoadScript(file);
    if (!actions) {
        fuzz::Require(log.Lines().size() == 1 && log.Lines()[0].level == engine::LogLevel::Error,
                      "a refused script gives one error line");
        const std::string& line = log.Lines()[0].text;
        fuzz::Require(line.rfind(file.string() + ":", 0) == 0, "the error line names the file");
        for (const char byte : line)
            fuzz::Require(static_cast<unsigned char>(byte) >= 0x20, "the error line holds no control byte");
        return 0;
    }
    fuzz::Require(log.Lines().empty(), "a script that reads says nothing");
    int64_t previous = 1;
    for (const app::ScriptAction& action : *actions) {
        fuzz::Require(action.frame >= previous, "actions come in frame order, from frame 1");
        previous = action.frame;
        if (action.hasPosition) {
            for (const float side : {action.position.x, action.position.y})
                fuzz::Require(std::isfinite(side) && side >= 0.0f && side < 2147483648.0f,
                              "a position fits a window event");
        }
    }
    log.Clear();
    const auto again = app::ParseScript(ScriptText(*actions), "again.txt");
    fuzz::Require(again.has_value() && *again == *actions, "a script written out again is the same actions");
    return 0;
}
