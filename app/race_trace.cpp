/*
 * Samples the racers at a steady pace of race time, and each sample serves two ends: a JSON line
 * per racer for the file, and a search for racers that stay in one place too long. The search
 * keeps one open stretch per racer in still, which closes when the racer moves, turns to stone,
 * finishes or the race ends. Frames go in through AfterFrame, where a changed race number marks
 * the border between races, and Finish closes what is open before it hands the file over. The
 * search works without a file as well.
 */
#include "app/race_trace.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/streamed_file.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/racers/base_character.h"

namespace app {
namespace {

// The first state that holds wins, so a finished racer reads "finished" whatever else is true of
// it.
const char* StateOf(const game::BaseCharacter& racer) {
    if (racer.didFinish)
        return "finished";
    if (racer.HasTurnedToStone())
        return "stone";
    if (racer.IsPushing())
        return "pushing";
    if (racer.IsGettingHit())
        return "hit";
    return racer.IsMobile() ? "running" : "standing";
}

// Metres to the centimetre, seconds to the tenth of a millisecond: enough to plot, short to read. Divided,
// not multiplied by the step, so 2.78 prints as 2.78.
double Rounded(double value, double perUnit) {
    // With 100 per unit, 2.784 becomes 278.4, then 278, then 2.78.
    return std::round(value * perUnit) / perUnit;
}

}  // namespace

std::unique_ptr<RaceTrace> RaceTrace::Open(const std::filesystem::path& file, std::string& problem) {
    auto trace = std::make_unique<RaceTrace>();
    trace->file = file;
    trace->partial = file.string() + ".partial";
    trace->out.open(trace->partial, std::ios::binary | std::ios::trunc);
    if (!trace->out) {
        problem = "cannot create " + trace->partial.string();
        return nullptr;
    }
    // Set only once the file is open; without it samples still feed the search for still racers
    // but write no line.
    trace->isWriting = true;
    return trace;
}

void RaceTrace::AfterFrame(engine::Runtime& runtime, int32_t race) {
    const double now = engine::Time::GameTime();
    if (race != currentRace) {
        // Must come before currentRace changes, since the stretches closed here are stored under
        // the old race's number. They are measured up to the last sample, not to this frame.
        if (currentRace != 0)
            EndRace(lastSample);
        currentRace = race;
        raceStart = now;
        samples = 0;
    }
    if (race == 0)
        return;
    // Every tenth of a second of the race, however the frames fall.
    if (now - raceStart + 1e-9 >= static_cast<double>(samples) * kSampleSeconds) {
        // Sample 0 falls on the race's first frame and sample 3 is due at 0.3 s; the tiny slack
        // lets a time that rounding left just short of 0.3 count. Due times are multiples from the
        // start, so lateness does not add up. A long frame takes one sample, and the following
        // frames catch up.
        lastSample = now - raceStart;
        Sample(runtime, race, lastSample);
        ++samples;
    }
}

void RaceTrace::Sample(engine::Runtime& runtime, int32_t race, double raceSeconds) {
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    if (manager == nullptr)
        return;
    for (const auto& handle : manager->levelCharacters) {
        const game::BaseCharacter* racer = handle.Get();
        if (racer == nullptr)
            continue;
        const glm::vec3 position = racer->GetGameObject().GetTransform().Position();
        const char* state = StateOf(*racer);
        // The path serves as the key of still, so racers that share a display name are kept apart
        // if their paths differ.
        const std::string object = racer->GetGameObject().Path();
        if (isWriting) {
            nlohmann::ordered_json line = {{"race", race},
                                           {"t", Rounded(raceSeconds, 1e4)},
                                           {"racer", racer->CharacterName()},
                                           {"object", object},
                                           {"x", Rounded(position.x, 100.0)},
                                           {"y", Rounded(position.y, 100.0)},
                                           {"z", Rounded(position.z, 100.0)},
                                           {"state", state}};
            out << line.dump() << '\n';
        }
        const bool isOut = racer->didFinish || racer->HasTurnedToStone();
        auto found = still.find(object);
        if (found != still.end()) {
            // Measured from where the stretch began, not from the last sample, so a slow creep
            // adds up and ends it. Height is left out: a racer bobbing on the spot counts as
            // still.
            const glm::vec2 moved(position.x - found->second.position.x, position.z - found->second.position.z);
            if (!isOut && glm::length(moved) <= kStillDistance)
                continue;
            // Has to run before the erase, which destroys the stretch it reads. A racer still in
            // play then opens a new stretch at this same sample.
            EndStillness(object, found->second, raceSeconds);
            still.erase(found);
        }
        // Stone and finished racers stand still by right; their stillness starts when they move again.
        if (!isOut)
            still[object] = {racer->CharacterName(), position, raceSeconds};
    }
}

void RaceTrace::EndStillness(const std::string& object, const Stillness& stillness, double raceSeconds) {
    // A stretch since 3.0 s closed at 8.5 s lasts 5.5 s; one exactly as long as the limit is not
    // reported.
    const double seconds = raceSeconds - stillness.since;
    if (seconds > kLongestStill)
        stillRacers.push_back({currentRace, stillness.racer, object, stillness.position, stillness.since, seconds});
}

void RaceTrace::EndRace(double raceSeconds) {
    for (const auto& [object, stillness] : still)
        EndStillness(object, stillness, raceSeconds);
    still.clear();
}

bool RaceTrace::Finish(std::string& problem) {
    // Covers a run that stops in the middle of a race. A second call finds no race and no open
    // file, and returns true.
    if (currentRace != 0)
        EndRace(lastSample);
    currentRace = 0;
    if (!isWriting)
        return true;
    isWriting = false;
    return FinishStreamedFile(out, partial, file, problem);
}

std::string StillRacerLine(const StillRacer& still, bool isJson) {
    if (isJson) {
        nlohmann::ordered_json line = {{"stillRacer", still.racer},
                                       {"object", still.object},
                                       {"race", still.race},
                                       {"since", Rounded(still.since, 100.0)},
                                       {"seconds", Rounded(still.seconds, 100.0)},
                                       {"x", Rounded(still.position.x, 100.0)},
                                       {"z", Rounded(still.position.z, 100.0)}};
        return line.dump();
    }
    // Holds only the numbers; the names are joined as strings below, so a long object path is not
    // cut.
    char text[160];
    std::snprintf(text, sizeof text, " stood still %.1f s from %.1f s at x %.2f z %.2f, neither stone nor finished",
                  still.seconds, still.since, static_cast<double>(still.position.x),
                  static_cast<double>(still.position.z));
    return "Race " + std::to_string(still.race) + ": " + still.racer + " (" + still.object + ")" + text;
}

}  // namespace app
