#pragma once
// A recorded run as JSON lines: one header line with what shaped the race (seed, saved level count, bot,
// screen, the version of every level file), then per frame one line with its delta time followed by one
// line per input event the game received at the start of that frame, and one end line. Whatever passes
// the UI's input queue is recorded (a window's pointer, a bot's taps), so feeding the same events before
// the same frames of the same deltas plays the same race.
//
//   {"stonesprintReplay":1,"source":"headless","seed":7,"level":0,"races":1,"bot":"careful",...}
//   {"f":1,"dt":0.016666666666666666}
//   {"f":1,"e":"screen","w":1080,"h":1920}
//   {"f":2,"dt":0.016666666666666666}
//   {"f":2,"e":"down","x":540.0,"y":960.0}
//   {"f":2,"e":"key","key":"space","down":true}
//   {"end":true,"frames":2}
//
// The parser checks every line and number and refuses the whole file with the first problem.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace app {

inline constexpr int32_t kReplayFormatVersion = 1;
// Who gave the input: a bot of a headless run, or a hand (or a script) at a window.
inline constexpr std::string_view kWindowPlayer = "window";

// A file the race is built from, relative to the assets folder, and a hash of its bytes.
struct ReplayFileVersion {
    std::string path;
    std::string hash;
    bool operator==(const ReplayFileVersion&) const = default;
};

struct ReplayHeader {
    bool isWindowed = false;
    uint64_t seed = 1;
    // The saved level count the run started from.
    int32_t level = 0;
    // Races asked for (a windowed run: 0, until the window closed).
    int32_t races = 1;
    // A bot's name, or kWindowPlayer.
    std::string player;
    double reactionSeconds = 0.25;
    double raceTimeLimit = 300.0;
    // --stay: a won level was played again (the key is written only when true).
    bool staysOnLevel = false;
    // The scene, relative to the assets folder.
    std::string scene;
    // The scene first, then every file its load read that makes the race (level_version.h).
    std::vector<ReplayFileVersion> files;
    bool operator==(const ReplayHeader&) const = default;
};

enum class ReplayEventKind : int32_t { Down = 0, Move = 1, Up = 2, Key = 3, Screen = 4 };

struct ReplayEvent {
    ReplayEventKind kind = ReplayEventKind::Down;
    // Down, Move, Up: the pointer and where it is (screen pixels, origin bottom-left, as the UI gets them).
    int32_t pointerId = 0;
    glm::vec2 position{0.0f};
    // Key: the key's name and whether it went down (its effect on the game is in the pointer events).
    std::string key;
    bool isDown = false;
    // Screen: the size the UI lays out against from this frame on (pixels).
    glm::ivec2 screenSize{0};
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    // The frame's unscaled delta time (s).
    double deltaSeconds = 0.0;
    std::vector<ReplayEvent> events;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    ReplayHeader header;
    // Frame 1 first.
    std::vector<ReplayFrame> frames;
};

// Limits a line's values are checked against.
inline constexpr double kLongestReplayDelta = 1.0;
inline constexpr int32_t kMostPointers = 64;
inline constexpr int32_t kMostScreenSide = 16384;
// A race limit no session reaches; a windowed run never restarts the game on its own.
inline constexpr double kLongestRaceTimeLimit = 86400.0;

// The lines of a file, each with its newline.
std::string HeaderLine(const ReplayHeader& header);
std::string FrameLine(int64_t frame, double deltaSeconds);
std::string EventLine(int64_t frame, const ReplayEvent& event);
std::string EndLine(int64_t frames);
// A whole replay as the file holds it: the header, each frame with its events, the end line.
std::string ReplayText(const Replay& replay);

// The whole file's text; nullopt with `problem` ("line 3: ..."), which does not name the file.
std::optional<Replay> ParseReplay(std::string_view text, std::string& problem);
// Reads `file` as a bounded regular file and parses it; nullopt with `problem` as above.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string& problem);

}  // namespace app
