#pragma once
// Timed input for windowed runs (screenshots, tests, reports): one action per line, each given to the
// window as the event a person's hand would make, before the frame it names. Frames count from 1;
// positions are window pixels from the top-left corner, as a mouse reports them.
//
//   # a tap on TapToPlay, then the joystick held forward
//   30 tap 270 585
//   60 down 270 1000
//   61 drag 270 900
//   400 up
//   10 key space down
//
// Actions: down X Y, drag X Y (move the held pointer), up [X Y], tap X Y (down and up in one frame), and
// key NAME down|up with NAME one of space, up, escape, f1, f5; a position is at least 0 and under 2^31, what a
// window event holds. Blank lines and lines starting with # are skipped. Anything else is refused with one
// error line naming the file, the line and the problem, a word of the file in it quoted as JSON. The file
// is read as every data file is (engine/core/bounded_file.h): a regular file of at most 1 MiB.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace app {

enum class ScriptActionKind : int32_t { Down = 0, Drag = 1, Up = 2, Tap = 3, KeyDown = 4, KeyUp = 5 };
enum class ScriptKey : int32_t { Space = 0, Up = 1, Escape = 2, F1 = 3, F5 = 4 };

struct ScriptAction {
    int64_t frame = 1;
    ScriptActionKind kind = ScriptActionKind::Down;
    // Window pixels, top-left origin; for Up, whether a position was given.
    glm::vec2 position{0.0f};
    bool hasPosition = false;
    ScriptKey key = ScriptKey::Space;
    bool operator==(const ScriptAction&) const = default;
};

// The actions in frame order (a stable order within a frame, as written); nullopt after one error line.
std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, const std::string& sourceName);
std::optional<std::vector<ScriptAction>> LoadScript(const std::filesystem::path& file);

}  // namespace app
