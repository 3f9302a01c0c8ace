#pragma once
// --trace: where every racer was, every 0.1 s of game time while a race runs, with what it was doing, as
// JSON lines for a designer's plotting script:
//
//   {"race":1,"t":4.2,"racer":"YOU","object":"Level1(Clone)/Player","x":0.12,"y":0.0,"z":9.75,
//    "state":"running"}
//
// and the racers that stood still for over 3 s while neither stone nor finished, with where, for the
// report: on a fair level nobody is stuck behind a block or in a corner.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
}

namespace app {

// A racer that stood still in a race longer than the trace allows.
struct StillRacer {
    int32_t race = 0;
    // The name the ranking shows, and the racer's object in the scene.
    std::string racer;
    std::string object;
    // Where it stood (world, metres).
    glm::vec3 position{0.0f};
    // Game seconds into the race when it stopped, and how long it stood.
    double since = 0.0;
    double seconds = 0.0;
};

class RaceTrace {
public:
    // Game seconds between two samples, the stillness that is reported, and how far (m) a racer may stray
    // from where it stopped and still count as standing there: a racer boxed in rattles against its walls,
    // one running covers this in a fifth of a second.
    static constexpr double kSampleSeconds = 0.1;
    static constexpr double kLongestStill = 3.0;
    static constexpr float kStillDistance = 0.5f;

    // Writes to `file` (through FILE.partial, renamed on Finish); null with `problem` when it cannot be
    // created.
    static std::unique_ptr<RaceTrace> Open(const std::filesystem::path& file, std::string& problem);
    // No file: only the still racers are followed.
    RaceTrace() = default;

    // After each frame: `race` is the number of the race being played (1 = the first), 0 while none runs.
    void AfterFrame(engine::Runtime& runtime, int32_t race);
    // Completes the file; false with `problem` when it could not be written.
    bool Finish(std::string& problem);

    // Every stillness longer than kLongestStill, in the order they ended (the end of a race ends them all).
    const std::vector<StillRacer>& StillRacers() const { return stillRacers; }

private:
    struct Stillness {
        std::string racer;
        glm::vec3 position{0.0f};
        double since = 0.0;
    };
    void Sample(engine::Runtime& runtime, int32_t race, double raceSeconds);
    void EndStillness(const std::string& object, const Stillness& stillness, double raceSeconds);
    void EndRace(double raceSeconds);

    std::filesystem::path file;
    std::filesystem::path partial;
    std::ofstream out;
    bool isWriting = false;
    int32_t currentRace = 0;
    double raceStart = 0.0;
    int64_t samples = 0;
    double lastSample = 0.0;
    std::map<std::string, Stillness> still;
    std::vector<StillRacer> stillRacers;
};

// One report line per still racer: "Race 2: Racer3 stood still 12.4 s from 3.1 s at x -4.50 z 3.02".
std::string StillRacerLine(const StillRacer& still, bool isJson);

}  // namespace app
